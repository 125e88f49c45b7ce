#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "app/common/ClockSyncRecord.h"

// Session-wide shared state.
namespace GlobalsAndDefs {

inline constexpr int kUserTypeCount = 4;

extern std::int16_t LanguageIndex;             // selected language, 1 to 5
extern std::array<QString, 6> LanguageNames;    // entries 1 to 5: names of languages 1 to 5
extern std::array<QString, kUserTypeCount> UserTypeNames;  // display names, in rank order

// Main software generation: 0 unknown, 1 "V101", 2 "V102", 3 V103 to V105, 4 later.
extern std::int16_t MainSoftwareType;
extern QString ActuatorSoftwareVersion;  // four characters of the last answered version request
extern QString MainSoftwareVersion;      // the same, kept only for generation 4
// The version the configuration image was read or loaded with (a configuration fetch, a .ucf
// file, the configuration page's version label, a configuration stored in the setting tool).
extern QString ImageSoftwareVersion;

// The actuator clock and the PC time read together.
extern ClockSyncRecord ClockSync;

void reset();

}  // namespace GlobalsAndDefs
