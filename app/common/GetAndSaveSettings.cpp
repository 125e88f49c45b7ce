/*
 * Defines the settings values that are shared as globals, with two levels of clearing.
 * resetFetchedTexts drops the texts and the records of what they were read from, leaving the
 * numbers and SettingsLoaded alone; reset clears those too and calls it for the texts.
 */
#include "app/common/GetAndSaveSettings.h"

namespace GetAndSaveSettings {

double TurnsCount = 0;
std::uint8_t ActuatorPassword = 0;
std::int8_t ProfileOpenQuadratic = 0;
std::int8_t ProfileOpenLinear = 0;
std::int8_t ProfileOpenConstant = 0;
std::uint8_t ProfileOpenStall = 0;
std::int8_t ProfileCloseQuadratic = 0;
std::int8_t ProfileCloseLinear = 0;
std::int8_t ProfileCloseConstant = 0;
std::uint8_t ProfileCloseStall = 0;
std::uint8_t ProfileOpenMinimum = 0;
std::uint8_t ProfileCloseMinimum = 0;
bool SettingsLoaded = false;
std::array<std::uint8_t, kReportImageSize> ReportImage{};
std::int16_t OptionCardType = -1;
bool ReportHasZRTModule = false;
std::array<QString, 8> IdCodes;
QString UserNotes;
QString ManufacturingData;
std::array<TextAreaRead, 8> IdCodesRead;
TextAreaRead UserNotesRead;
TextAreaRead ManufacturingRead;

// Texts and records are cleared together, so that no old bytes stay paired with a new text.
// Afterwards each text equals its record's text, both empty, with no bytes behind it.
void resetFetchedTexts() {
    IdCodes.fill(QString());
    UserNotes.clear();
    ManufacturingData.clear();
    IdCodesRead.fill(TextAreaRead{});
    UserNotesRead = {};
    ManufacturingRead = {};
}

void reset() {
    TurnsCount = 0;
    ActuatorPassword = 0;
    ProfileOpenQuadratic = ProfileOpenLinear = ProfileOpenConstant = 0;
    ProfileCloseQuadratic = ProfileCloseLinear = ProfileCloseConstant = 0;
    ProfileOpenStall = ProfileCloseStall = 0;
    ProfileOpenMinimum = ProfileCloseMinimum = 0;
    SettingsLoaded = false;
    ReportImage = {};
    OptionCardType = -1;
    ReportHasZRTModule = false;
    resetFetchedTexts();
}

}  // namespace GetAndSaveSettings
