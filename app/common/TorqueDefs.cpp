/*
 * Defines shared globals that start zeroed and return to zero through reset().
 */
#include "app/common/TorqueDefs.h"

namespace TorqueDefs {

std::uint8_t StrokeTimeConstant = 0;
std::array<std::uint8_t, 3> PositionData{};

void reset() {
    StrokeTimeConstant = 0;
    PositionData = {};
}

}  // namespace TorqueDefs
