/*
 * Holds the session-wide values as plain globals; reset returns them to their starting state,
 * which leaves LanguageIndex at 0, outside the 1 to 5 of a selected language.
 */
#include "app/common/GlobalsAndDefs.h"

namespace GlobalsAndDefs {

std::int16_t LanguageIndex = 0;
std::array<QString, 6> LanguageNames;
std::array<QString, kUserTypeCount> UserTypeNames;
std::int16_t MainSoftwareType = 0;
QString ActuatorSoftwareVersion;
QString MainSoftwareVersion;
QString ImageSoftwareVersion;
ClockSyncRecord ClockSync;

void reset() {
    LanguageIndex = 0;
    LanguageNames.fill(QString());
    UserTypeNames.fill(QString());
    MainSoftwareType = 0;
    ActuatorSoftwareVersion.clear();
    MainSoftwareVersion.clear();
    ImageSoftwareVersion.clear();
    ClockSync = ClockSyncRecord{};
}

}  // namespace GlobalsAndDefs
