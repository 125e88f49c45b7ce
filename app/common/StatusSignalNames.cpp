// The alarm names and the jump-condition names share their first entries: both name the
// actuator's status signals. They differ at entries 20 and 24, and only the jump conditions
// go on to the relays and faults.
#include "app/common/AlarmDefs.h"
#include "app/common/JumpDat.h"

namespace {
const char* const kSharedNames[] = {
    "Remote Open",  "Remote Close",    "Remote Maintain/Stop", "ESD",
    "Local Open",   "Local Close",     "Local",                "Remote",
    "Local Stop",   "Open Limit",      "Close Limit",          "Open Interlock",
    "Close Interlock", "Move clockwise", "Move anticlockwise", "Thermostat",
    "Interrupter Timer Active", "Mains Good", "24V Good",       "Battery Low",
    nullptr,        "Torque switch tripped", "Phase Rotation Positive", "Phase Loss",
};
constexpr int kSharedCount = int(sizeof kSharedNames / sizeof kSharedNames[0]);

const char* const kJumpOnlyNames[] = {
    "Relay S1", "Relay S2", "Relay S3", "Relay S4", "Relay S5", "Relay S6", "Relay S7", "Relay S8",
    "Control Fault", "Actuator Fault", "Valve Fault", "(Bit not allocated)", "EEPROM", "Column Moving",
    "Stall Timer Elapsed", "(Bit not allocated)",
};

template <std::size_t N>
void fillShared(std::array<QString, N>& names, const char* entry20) {
    for (int i = 0; i < kSharedCount; ++i) names[i] = QString::fromLatin1(kSharedNames[i] ? kSharedNames[i] : entry20);
}
}  // namespace

namespace AlarmDefs {

std::array<QString, kAlarmNameCount> AlarmNames;

void SetAlarmNames() {
    fillShared(AlarmNames, "Monitor Ready");
    AlarmNames[24] = QStringLiteral("Motor Running");
}

void reset() { AlarmNames.fill(QString()); }

}  // namespace AlarmDefs

namespace JumpDat {

std::array<QString, kJumpConditionCount> JumpConditionNames;
std::int16_t JumpBit = kNoJumpBit;

void SetJumpConditionNames() {
    fillShared(JumpConditionNames, "Monitor Relay");
    int k = kSharedCount;
    for (const char* name : kJumpOnlyNames) JumpConditionNames[k++] = QString::fromLatin1(name);
}

void reset() {
    JumpConditionNames.fill(QString());
    JumpBit = kNoJumpBit;
}

}  // namespace JumpDat
