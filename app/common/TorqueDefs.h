#pragma once
#include <array>
#include <cstdint>

// Values the data-logger download reads from the actuator before its blocks.
namespace TorqueDefs {

extern std::uint8_t StrokeTimeConstant;           // RAM 0x23
extern std::array<std::uint8_t, 3> PositionData;  // full-stroke position count, RAM 0x44-0x46

void reset();

}  // namespace TorqueDefs
