/*
 * Holds session-wide variables, which reset() returns to their start values; a variable added here
 * needs its line there too, or it outlives a reset.
 */
#include "app/session/GlobalsAndDefs.h"

namespace GlobalsAndDefs {

std::int16_t LanguageIndex = 0;
std::array<QString, 6> LanguageNames;
std::array<QString, kUserTypeCount> UserTypeNames;
std::int16_t ConnectMode = 0;
std::int16_t MainSoftwareType = 0;
ClockSyncRecord ClockSync;

void reset() {
    LanguageIndex = 0;
    LanguageNames.fill(QString());
    UserTypeNames.fill(QString());
    ConnectMode = 0;
    MainSoftwareType = 0;
    ClockSync = ClockSyncRecord{};
}

}  // namespace GlobalsAndDefs
