/*
 * Turns raw actuator status words into per-box verdicts, lamp states and report text. Diagnose
 * tests single bits of the words and yields one Verdict per box; AlarmCount tallies those marked
 * as counted, and FaultsFoundCaption puts that number into words. DiagnosticReport works apart
 * from the verdicts: it takes the box texts through a callback and the caption as a finished
 * string. Nothing here keeps state, so the results depend on the arguments alone.
 */
#include "app/pages/monitor/DiagnosticChecks.h"

namespace DiagnosticChecks {
namespace {

// Shifts the wanted bit down to position 0 and masks off the rest: word 0x0010 with n = 4 gives 1,
// so true. n must stay within 0 to 31, as a wider shift of a 32-bit value is undefined.
bool bit(std::int32_t word, int n) { return (word >> n) & 1; }

// A box with one alarm condition: its alarm text when the condition holds, else its OK text.
Verdict check(int box, bool alarm, const char* alarmText, const char* okText) {
    // The condition fills both alarm and counted, so a box made here that shows alarm colours also
    // adds to the count.
    return {box, QString::fromLatin1(alarm ? alarmText : okText), alarm, alarm};
}

// Boxes 11 and 12: a torque trip is an alarm only while the valve alarm is raised; without it
// the actuator has torque seated, shown in alarm colours but not counted.
Verdict torqueTrip(int box, bool tripped, bool valveAlarm, const char* alarmText, const char* seatedText,
                   const char* okText) {
    // Tested first, so a valve alarm without this box's trip bit still gives the OK text.
    if (!tripped) return {box, QString::fromLatin1(okText), false, false};
    if (valveAlarm) return {box, QString::fromLatin1(alarmText), true, true};
    return {box, QString::fromLatin1(seatedText), true, false};
}

}  // namespace

// The order follows the members of Lamps: control, actuator, valve. A word of 0x0C has bits 2 and
// 3 set, so the first two light and the valve lamp stays dark.
Lamps GroupLamps(std::int32_t alarmGroup) { return {bit(alarmGroup, 2), bit(alarmGroup, 3), bit(alarmGroup, 4)}; }

bool BatteryLamp(std::int32_t fault) { return bit(fault, 13) || bit(fault, 4); }

std::vector<Verdict> Diagnose(const Words& w) {
    // Gates boxes 1 and 2 together: an active bit in the control word reads as OK while this
    // enable bit is clear.
    const bool interlocks = bit(w.interlock, 6);
    const bool valveAlarm = bit(w.alarmGroup, 4);
    // The entries are not in numeric order (box 8 comes before 7, and 19 follows 7), so a verdict
    // must be matched by its box member, not by its position in the vector.
    return {
        check(0, bit(w.fault, 15), "*** Emergency Shutdown is active ***", "Emergency Shutdown not active (OK)"),
        check(1, bit(w.control, 8) && interlocks, "*** Open Interlock is enabled and active ***",
              "Open Interlock is not enabled/active (OK)"),
        check(2, bit(w.control, 9) && interlocks, "*** Close Interlock is enabled and active ***",
              "Close Interlock is not enabled/active (OK)"),
        check(3, bit(w.fault, 0), "*** EEPROM position data corrupt ***", "EEPROM position data not corrupt (OK)"),
        check(4, bit(w.fault, 1), "*** EEPROM calibration data corrupt ***",
              "EEPROM calibration data not corrupt (OK)"),
        check(5, bit(w.fault, 2), "*** EEPROM default customer data corrupt ***",
              "EEPROM default customer data not corrupt (OK)"),
        check(6, bit(w.fault, 3), "*** EEPROM configuration data corrupt ***",
              "EEPROM configuration data not corrupt (OK)"),
        check(8, bit(w.fault, 5), "*** Local control error ***", "No Local control error (OK)"),
        check(7, bit(w.fault, 4), "*** Battery low on power-up ***", "Battery not low on power-up (OK)"),
        check(19, bit(w.fault, 13), "*** Battery flat ***", "Battery good (OK)"),
        check(13, bit(w.fault, 7), "*** Phase loss detected ***", "No Phase loss detected (OK)"),
        check(14, bit(w.fault, 8), "*** Position status error ***", "No Position status error (OK)"),
        check(15, bit(w.fault, 9), "*** Torque transducer problem ***", "No Torque transducer problem (OK)"),
        check(16, bit(w.fault, 10), "*** Watchdog error ***", "Watchdog (OK)"),
        check(17, bit(w.fault, 11), "*** Error in local and remote ***", "No Error in local and remote (OK)"),
        check(18, bit(w.fault, 12), "*** Error in local while in remote ***",
              "No Error in local while in remote (OK)"),
        check(20, bit(w.control, 14), "*** Thermostat tripped ***", "Thermostat not tripped (OK)"),
        check(10, bit(w.motion, 1), "*** Actuator has Stalled ***", "Actuator has not Stalled (OK)"),
        torqueTrip(11, bit(w.motion, 4), valveAlarm, "*** Actuator has Torqued Off while opening ***",
                   "*** Actuator has torque seated opened ***", "Actuator has not Torqued Off while opening (OK)"),
        torqueTrip(12, bit(w.motion, 15), valveAlarm, "*** Actuator has Torqued Off while closing ***",
                   "*** Actuator has torque seated closed ***", "Actuator has not Torqued Off while closing (OK)"),
    };
}

int AlarmCount(const std::vector<Verdict>& verdicts) {
    int count = 0;
    // Tests counted rather than alarm, which leaves out torque-seated boxes. A fault word of
    // 0x2010 sets bits 13 and 4, so boxes 19 and 7 count as two alarms although they share one
    // battery lamp.
    for (const Verdict& v : verdicts)
        if (v.counted) ++count;
    return count;
}

QString FaultsFoundCaption(int alarms) {
    if (alarms == 0) return QStringLiteral("No Alarms Found.");
    if (alarms == 1) return QStringLiteral(" 1 Alarm Found ");
    return QString::number(alarms) + QStringLiteral(" Alarms Found ");
}

// Index 9 is a gap in the numbering: Diagnose gives it no verdict and no report group lists it.
bool IsBox(int index) { return index >= 0 && index <= 20 && index != 9; }

QString DiagnosticReport(const std::function<QString(int box)>& boxText, const QString& faultsFound,
                         const QString& generatedAt) {
    const QString crlf = QStringLiteral("\r\n");
    QString report = QStringLiteral("Results of Diagnostic Analysis:") + crlf + crlf + crlf;
    // Generic in boxes because the group arrays differ in length. The first group passes false for
    // gapBefore, since the title's three line ends already leave blank lines above it.
    const auto group = [&](const char* heading, const auto& boxes, bool gapBefore) {
        if (gapBefore) report += crlf;
        report += QString::fromLatin1(heading) + crlf;
        for (const int box : boxes) report += QLatin1Char('\t') + boxText(box) + crlf;
    };
    group("Control Status:", kControlBoxes, false);
    group("Valve Status:", kValveBoxes, true);
    group("Actuator Status:", kActuatorBoxes, true);
    group("Battery Status:", kBatteryBoxes, true);
    report += crlf + faultsFound + crlf;
    report += crlf + QStringLiteral(" Report Generated : ") + generatedAt + crlf;
    return report;
}

}  // namespace DiagnosticChecks
