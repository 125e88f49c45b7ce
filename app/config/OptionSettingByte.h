#pragma once
#include <cstdint>

#include "app/common/OptionDefs.h"

// One byte of an option-card setting in an OptionCardSettings record: a byte variable, the low or
// high byte of a 16-bit variable, or an element of an array. The register map and the option lines
// of the configuration file are tables of these, so each says in one place which byte goes where.
struct SettingByte {
    using Getter = std::uint8_t (*)(const OptionCardSettings&, int index);
    using Setter = void (*)(OptionCardSettings&, int index, std::uint8_t value);

    Getter get = nullptr;  // both null: a byte that is read from the card and thrown away
    Setter set = nullptr;
    int index = 0;  // element of an array variable

    bool isDiscarded() const { return set == nullptr; }
    std::uint8_t read(const OptionCardSettings& s) const { return get ? get(s, index) : 0; }
    void write(OptionCardSettings& s, std::uint8_t value) const {
        if (set) set(s, index, value);
    }
};

// Builders of SettingByte, given the variable as a member pointer: byteOf<&OptionCardSettings::X>().
namespace SettingBytes {

constexpr SettingByte discarded() { return {}; }

template <auto Member>
constexpr SettingByte byteOf() {
    return {[](const OptionCardSettings& s, int) -> std::uint8_t { return s.*Member; },
            [](OptionCardSettings& s, int, std::uint8_t v) { s.*Member = v; }};
}

template <auto Member>
constexpr SettingByte lowOf() {
    return {[](const OptionCardSettings& s, int) -> std::uint8_t { return static_cast<std::uint8_t>(s.*Member & 0xFF); },
            [](OptionCardSettings& s, int, std::uint8_t v) {
                s.*Member = static_cast<std::uint16_t>((s.*Member & 0xFF00) | v);
            }};
}

template <auto Member>
constexpr SettingByte highOf() {
    return {[](const OptionCardSettings& s, int) -> std::uint8_t { return static_cast<std::uint8_t>(s.*Member >> 8); },
            [](OptionCardSettings& s, int, std::uint8_t v) {
                s.*Member = static_cast<std::uint16_t>((s.*Member & 0x00FF) | (v << 8));
            }};
}

// Element i of a byte array (at() so that a wrong index in a table throws instead of corrupting).
template <auto Member>
constexpr SettingByte elementOf(int i) {
    return {[](const OptionCardSettings& s, int k) -> std::uint8_t { return (s.*Member).at(k); },
            [](OptionCardSettings& s, int k, std::uint8_t v) { (s.*Member).at(k) = v; }, i};
}

// Low or high byte of element i of an array of 16-bit words.
template <auto Member>
constexpr SettingByte wordLowOf(int i) {
    return {[](const OptionCardSettings& s, int k) -> std::uint8_t {
                return static_cast<std::uint8_t>((s.*Member).at(k) & 0xFF);
            },
            [](OptionCardSettings& s, int k, std::uint8_t v) {
                auto& w = (s.*Member).at(k);
                w = static_cast<std::uint16_t>((w & 0xFF00) | v);
            },
            i};
}

template <auto Member>
constexpr SettingByte wordHighOf(int i) {
    return {[](const OptionCardSettings& s, int k) -> std::uint8_t {
                return static_cast<std::uint8_t>((s.*Member).at(k) >> 8);
            },
            [](OptionCardSettings& s, int k, std::uint8_t v) {
                auto& w = (s.*Member).at(k);
                w = static_cast<std::uint16_t>((w & 0x00FF) | (v << 8));
            },
            i};
}

}  // namespace SettingBytes
