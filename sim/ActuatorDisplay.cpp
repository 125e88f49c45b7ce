#include "sim/ActuatorDisplay.h"

#include <array>

#include "sim/ActuatorModel.h"

namespace sim {

namespace {
// Segments of the digits 0-9 (bit 0 top, 1 upper right, 2 lower right, 3 bottom, 4 lower left,
// 5 upper left, 6 middle).
constexpr std::array<std::uint8_t, 10> kDigit{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
constexpr std::uint8_t kLetterS = 0x6D;  // "S" for setting
}  // namespace

void ShowToolDisplay(ActuatorModel& m) {
    auto& ram = m.ram;
    const int value = m.displayValues[std::size_t(m.displaySetting)];
    ram[0x5A] = kLetterS;                          // digit 1: "S"
    ram[0x59] = kDigit[std::size_t(m.displaySetting + 1)];  // digit 2: the setting's number
    ram[0x58] = kDigit[std::size_t(value / 10)];   // digit 3
    ram[0x57] = kDigit[std::size_t(value % 10)];   // digit 4
    ram[0x5B] = std::uint8_t(1u << m.displaySetting);
}

void ApplyToolKeys(ActuatorModel& m, std::uint8_t keys) {
    auto& ram = m.ram;
    int& value = m.displayValues[std::size_t(m.displaySetting)];
    ram[0x5C] &= std::uint8_t(~0x01);
    if (keys & 0x01) m.displaySetting = (m.displaySetting + 1) % 8;
    if (keys & 0x02) {
        m.displaySetting = (m.displaySetting + 4) % 8;
        ram[0x5C] ^= 0x02;  // X1
    }
    if (keys & 0x04) value = value > 0 ? value - 1 : 0;
    if (keys & 0x08) value = value < 99 ? value + 1 : 99;
    if (keys & 0x20) ram[0x5C] |= 0x01;  // Y while entered
    if (keys & 0x10) ram[0xA5] = 0x01;   // closing: red
    if (keys & 0x40) ram[0xA5] = 0x02;   // opening: green
    ShowToolDisplay(m);
}

}  // namespace sim
