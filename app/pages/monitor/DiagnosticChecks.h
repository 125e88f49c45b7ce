#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The diagnostics page's checks: the five words it reads from the actuator, the verdict of each
// of its twenty result boxes, the alarm lamps, the count caption and the plain-text report.
namespace DiagnosticChecks {

// RAM words are little-endian: byte a is the low byte, byte a + 1 the high byte.
inline constexpr int kInterlockAddress = 67;   // bit 6: interlock function enabled
inline constexpr int kAlarmGroupAddress = 91;  // bits 2-4: control, actuator, valve alarm
inline constexpr int kMotionAddress = 93;      // bits 1, 4, 15: stalled, torqued off opening/closing
inline constexpr int kFaultAddress = 145;      // the fault bits
inline constexpr std::uint8_t kControlRegister = 116;  // bits 8, 9 interlocks active, 14 thermostat

struct Words {
    std::int32_t interlock = 0;
    std::int32_t alarmGroup = 0;
    std::int32_t motion = 0;
    std::int32_t fault = 0;
    std::int32_t control = 0;
};

// The four alarm lamps: the group lamps come from the alarm-group word alone, the battery lamp
// from the fault word (battery flat or low on power-up).
struct Lamps {
    bool control = false;
    bool actuator = false;
    bool valve = false;
};
Lamps GroupLamps(std::int32_t alarmGroup);
bool BatteryLamp(std::int32_t fault);

// One box's verdict. An alarm shows in alarm colours; a torque-seated end position shows in
// alarm colours too but is not counted as an alarm.
struct Verdict {
    int box = 0;
    QString text;
    bool alarm = false;
    bool counted = false;
};

// The twenty boxes' verdicts, in the order the page fills them.
std::vector<Verdict> Diagnose(const Words& words);
int AlarmCount(const std::vector<Verdict>& verdicts);

// "No Alarms Found.", " 1 Alarm Found " or "<n> Alarms Found ".
QString FaultsFoundCaption(int alarms);

// The boxes of each group, as the report lists them.
inline constexpr std::array<int, 3> kControlBoxes{0, 1, 2};
inline constexpr std::array<int, 3> kValveBoxes{10, 11, 12};
inline constexpr std::array<int, 12> kActuatorBoxes{3, 4, 5, 6, 8, 13, 14, 15, 16, 17, 18, 20};
inline constexpr std::array<int, 2> kBatteryBoxes{7, 19};
// Every box index (0 to 20 without 9).
bool IsBox(int index);

// The report: headings and one TAB-indented line per box, the count caption and the time it was
// made, every line ended by CR LF.
QString DiagnosticReport(const std::function<QString(int box)>& boxText, const QString& faultsFound,
                         const QString& generatedAt);

}  // namespace DiagnosticChecks
