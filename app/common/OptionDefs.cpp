/*
 * Defines the one shared instance of the option-card settings, the probe record, the part-turn
 * monitor values and the setting-tool values. They start at zero, false or empty, and reset()
 * returns them all to that state.
 */
#include "app/common/OptionDefs.h"

namespace OptionDefs {

OptionCardSettings Settings;

std::int32_t OptionSlot3Types = 0;
std::int32_t OptionSlot5Types = 0;
bool IsZRTActuator = false;
std::int16_t ModbusInstalledType = 0;
std::int16_t OptionSlot3CardVersion = 0;
std::int16_t OptionSlot5CardVersion = 0;
std::array<std::uint8_t, 4> ZRTModuleIdent{};
QString TrevolantCardIdent;
QString OptionSoftwareVersion;
QString OptionSlot5SoftwareVersion;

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

void reset() {
    // Assigning a fresh record restores every member's default, so a member added to
    // OptionCardSettings needs no line here. The variables below are cleared by name, so a new one
    // must be added to this function.
    Settings = OptionCardSettings{};
    OptionSlot3Types = OptionSlot5Types = 0;
    IsZRTActuator = false;
    ModbusInstalledType = 0;
    OptionSlot3CardVersion = OptionSlot5CardVersion = 0;
    ZRTModuleIdent = {};
    TrevolantCardIdent.clear();
    OptionSoftwareVersion.clear();
    OptionSlot5SoftwareVersion.clear();
    ZRTMonSpeed = ZRTMonCurrent = ZRTMonTemperature = ZRTStatusLow = ZRTStatusHigh = 0;
    ToolFormat = ToolStatus = ToolConfigSlots = ToolConfigSlotsHigh = ToolDatalogSlots = 0;
    ToolProgramLoaded = 0;
    ToolVersion.clear();
}

}  // namespace OptionDefs
