/*
 * Holds the part-turn drive's and setting tool's values as shared variables that start at zero or
 * empty.
 */
#include "app/config/OptionDefs.h"

namespace OptionDefs {

std::uint8_t ZRTMonSpeed = 0;
std::uint8_t ZRTMonCurrent = 0;
std::uint8_t ZRTMonTemperature = 0;
std::uint8_t ZRTStatusLow = 0;
std::uint8_t ZRTStatusHigh = 0;
std::uint8_t ToolFormat = 0;
std::uint8_t ToolStatus = 0;
std::uint8_t ToolConfigSlots = 0;
std::uint8_t ToolConfigSlotsHigh = 0;
std::uint8_t ToolDatalogSlots = 0;
std::int16_t ToolProgramLoaded = 0;
QString ToolVersion;

// A variable added above must be cleared here too, or it keeps its old value.
void reset() {
    ZRTMonSpeed = ZRTMonCurrent = ZRTMonTemperature = ZRTStatusLow = ZRTStatusHigh = 0;
    ToolFormat = ToolStatus = ToolConfigSlots = ToolConfigSlotsHigh = ToolDatalogSlots = 0;
    ToolProgramLoaded = 0;
    ToolVersion.clear();
}

}  // namespace OptionDefs
