#pragma once
#include <cstdint>

namespace sim {

class ActuatorModel;

// The actuator's local display as the setting tool's keys drive it, kept in the display RAM
// that the virtual setting tool reads back: the four digits (0x57 digit 4, 0x58 digit 3, 0x59
// digit 2, 0x5A digit 1; segment bits 0 top, 1 upper right, 2 lower right, 3 bottom, 4 lower
// left, 5 upper left, 6 middle), the icons (0x5B), the annunciators (0x5C) and the LEDs (0xA5:
// bit 0 red, 1 green, 2 yellow).
//
// A small menu: Down and Across step through eight settings (the icon of the setting lit, X1
// on the upper row), Increase and Decrease change the setting's value (0-99, shown on the lower
// digits), Enter lights Y, Close and Open move the valve (red and green LED). `keys` is the
// mask byte of a key-code request (0x01 Down, 0x02 Across, 0x04 Decrease, 0x08 Increase, 0x10
// Close, 0x20 Enter, 0x40 Open).
void ApplyToolKeys(ActuatorModel& model, std::uint8_t keys);

// Writes the display RAM of the current menu state (at start, too).
void ShowToolDisplay(ActuatorModel& model);

}  // namespace sim
