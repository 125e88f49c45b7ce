/*
 * Defines the settings record as plain variables that start at zero and that reset() returns to
 * zero together. Zero is not a valid choice for every one: the torques, for example, start at 40.
 */
#include "app/common/ConfigControlSettings.h"


namespace ConfigControlSettings {

std::uint8_t CLTor = 0;
std::uint8_t OPTor = 0;
// RelayPositions refers to this same array, so a write or reset through either name changes both.
std::array<std::uint8_t, 8> RelPos{};
std::array<std::uint8_t, 8> AFUNDat{};
std::int32_t CtrlConfig = 0;
std::int32_t Clcntrl2 = 0;
std::uint8_t Konfig = 0;
std::uint8_t Konfig2 = 0;
std::uint8_t StallTime = 0;
std::uint8_t StallDistance = 0;
std::uint8_t BoostInhib = 0;
std::uint8_t BatSleep = 0;
std::uint8_t InPreScale = 0;
std::uint8_t InOnTime = 0;
std::uint8_t InOffTime = 0;
std::uint8_t InOpenPos = 0;
std::uint8_t InClosePos = 0;
double Turns = 0;
// 0 is below 4, so the second-generation fields stay out until a caller sets the generation.
std::int16_t SettingsVersion = 0;
std::uint8_t Konfig3 = 0;
std::uint8_t VeskConfig = 0;
std::uint8_t SpecialConfig = 0;
std::int32_t VelanErrorComp = 0;
std::uint8_t DisplayLanguage = 0;
std::uint8_t PSEndPosition = 0;
std::int32_t PSTimeout = 0;

void reset() {
    CLTor = OPTor = 0;
    RelPos = {};
    AFUNDat = {};
    CtrlConfig = Clcntrl2 = 0;
    Konfig = Konfig2 = Konfig3 = 0;
    StallTime = StallDistance = BoostInhib = BatSleep = 0;
    InPreScale = InOnTime = InOffTime = InOpenPos = InClosePos = 0;
    Turns = 0;
    SettingsVersion = 0;
    VeskConfig = SpecialConfig = DisplayLanguage = PSEndPosition = 0;
    VelanErrorComp = PSTimeout = 0;
}

}  // namespace ConfigControlSettings
