#pragma once
#include <QString>
#include <cstdint>

// Settings of the option cards and of the setting tool, held as named variables. The request
// builders fill the part-turn drive's monitor and status values and the setting tool's state.
namespace OptionDefs {

// Part-turn drive monitor and status.
extern std::uint8_t ZRTMonSpeed;
extern std::uint8_t ZRTMonCurrent;
extern std::uint8_t ZRTMonTemperature;
extern std::uint8_t ZRTStatusLow;   // status bits 0-7
extern std::uint8_t ZRTStatusHigh;  // status bits 8-15

// Setting tool.
extern std::uint8_t ToolFormat;
extern std::uint8_t ToolStatus;
extern std::uint8_t ToolConfigSlots;
extern std::uint8_t ToolConfigSlotsHigh;
extern std::uint8_t ToolDatalogSlots;
extern std::int16_t ToolProgramLoaded;  // 1 when the tool holds a program, else 0
extern QString ToolVersion;             // four characters

void reset();

}  // namespace OptionDefs
