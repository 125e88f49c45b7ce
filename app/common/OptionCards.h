#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct OptionCardSettings;

// The kinds of option card whose settings the system reads, shows, files and writes, told apart
// as the option probe tells them: by the module's bit in a slot word (OptionTypeBits) and, for
// the Modbus-type modules, by the card version (ModbusCardVersion).
namespace OptionCards {

enum class Kind {
    Trevolant,  // analogue positioner
    Modbus,     // Modbus card, first or second version
    Vesk,       // Vesk option card (a Modbus-type module of version 3)
    Profibus,
    Corvasc,    // two-wire network card, digital
    DeviceNet,
    PartTurn,   // the part-turn drive module, channel 5 only
};
inline constexpr std::array<Kind, 7> kKinds{Kind::Trevolant, Kind::Modbus,    Kind::Vesk,    Kind::Profibus,
                                            Kind::Corvasc,   Kind::DeviceNet, Kind::PartTurn};

// The kind's bit in a slot word.
std::int32_t BitOf(Kind kind);

// The kind of card with settings that a slot word holds (one module, as a probe leaves it), with
// the Modbus-type card's version; none for no module, a module without settings, no answer, or a
// word of several bits.
std::optional<Kind> KindIn(std::int32_t slotTypes, std::int16_t modbusCardVersion);

// The card's name as the user reads it: "Modbus card", "ZRT module".
QString NameOf(Kind kind);

// What a slot word says is fitted, with its article: "a Modbus card", "a Corvasc Analog card",
// "no option card".
QString ModuleText(std::int32_t slotTypes, std::int16_t modbusCardVersion);

// What a record of the two option channels says each holds: the slot word of each channel with
// the version of the Modbus-type card on it. A Modbus card and a Vesk module both answer as a
// Modbus-type card: each channel's own version tells which of them sits there.
struct Slots {
    std::int32_t types3 = 0;
    std::int32_t types5 = 0;
    std::int16_t version3 = 0;
    std::int16_t version5 = 0;

    std::int32_t typesOn(int channel) const { return channel == 5 ? types5 : types3; }
    std::int16_t versionOn(int channel) const { return channel == 5 ? version5 : version3; }
    // The kind of card with settings on the channel (KindIn).
    std::optional<Kind> kindOn(int channel) const { return KindIn(typesOn(channel), versionOn(channel)); }
    // Whether the channel's word has the kind's bit and, for a Modbus-type bit, its version is of
    // this kind (a word of several bits counts, as the channel rules have always taken it).
    bool holds(Kind kind, int channel) const;
    // The channels (3, then 5) that hold the kind.
    std::vector<int> channelsOf(Kind kind) const;
    // ModuleText of the channel.
    QString moduleOn(int channel) const { return ModuleText(typesOn(channel), versionOn(channel)); }
};

// The probe record of the actuator now connected: OptionDefs' slot words with each channel's card
// version (ModbusInstalledType on a channel whose version was not recorded).
Slots FoundSlots();
// The cards that the settings held came with (FoundSlot3Types/5Types with each channel's version;
// ModbusSettingsType on a channel whose version was not recorded).
Slots SettingsSlots(const OptionCardSettings& s);

}  // namespace OptionCards
