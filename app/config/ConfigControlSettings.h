#pragma once
#include <array>
#include <cstdint>

// The actuator's settings as named variables, unpacked from and packed into the image.
namespace ConfigControlSettings {

// Relay positions S1-S4 (RAM 0x30-0x33) and S5-S8 (RAM 0x38-0x3B).
extern std::array<std::uint8_t, 8> RelayPositions;

void reset();

}  // namespace ConfigControlSettings
