// The diagnostics word table: which bit puts which box in alarm with which text, the torque
// trips' three outcomes, the lamps, the count caption and the report's layout.
#include <gtest/gtest.h>

#include <map>

#include "app/pages/monitor/DiagnosticChecks.h"

namespace {

using namespace DiagnosticChecks;

// Keys the verdicts by box number so a test can look one up. The map sorts by key and a repeated
// box would overwrite the earlier one, so order and number of verdicts are checked on the vector
// from Diagnose instead.
std::map<int, Verdict> byBox(const Words& words) {
    std::map<int, Verdict> out;
    for (const Verdict& v : Diagnose(words)) out[v.box] = v;
    return out;
}

// Every box gets a verdict even when nothing is wrong, so the page can fill all of them from one
// call. The numbers run from 0 to 20 without 9, which makes twenty.
TEST(DiagnosticChecks, NoBitSetGivesTwentyOkBoxesAndNoAlarm) {
    const std::vector<Verdict> verdicts = Diagnose(Words{});
    ASSERT_EQ(verdicts.size(), 20u);
    std::vector<int> boxes;
    for (const Verdict& v : verdicts) {
        EXPECT_FALSE(v.alarm) << v.box;
        EXPECT_TRUE(v.text.endsWith(QLatin1String("(OK)"))) << v.box;
        EXPECT_TRUE(IsBox(v.box));
        boxes.push_back(v.box);
    }
    // The order the page fills them in.
    EXPECT_EQ(boxes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 7, 19, 13, 14, 15, 16, 17, 18, 20, 10, 11, 12}));
    EXPECT_EQ(AlarmCount(verdicts), 0);
    // 9 is the gap in the numbering, so code that loops over 0 to 20 has to ask IsBox first.
    EXPECT_FALSE(IsBox(9));
}

// One bit at a time: the box it puts in alarm and that box's texts.
TEST(DiagnosticChecks, EachAlarmBitNamesItsBox) {
    struct Case {
        Words words;
        int box;
        const char* alarm;
        const char* ok;
    };
    // Sets one bit in the fourth word, which feeds most of the boxes; the others are spelled out
    // as full word sets.
    const auto fault = [](int bit) { return Words{0, 0, 0, 1 << bit, 0}; };
    // Interlocks need two bits, the enable bit 6 in the first word and their own bit 8 or 9 in the
    // last. Torque trips also need two: bit 4 of the second word, the valve alarm, and bit 4
    // (opening) or 15 (closing) of the third.
    const Case cases[] = {
        {fault(15), 0, "*** Emergency Shutdown is active ***", "Emergency Shutdown not active (OK)"},
        {{1 << 6, 0, 0, 0, 1 << 8}, 1, "*** Open Interlock is enabled and active ***",
         "Open Interlock is not enabled/active (OK)"},
        {{1 << 6, 0, 0, 0, 1 << 9}, 2, "*** Close Interlock is enabled and active ***",
         "Close Interlock is not enabled/active (OK)"},
        {fault(0), 3, "*** EEPROM position data corrupt ***", "EEPROM position data not corrupt (OK)"},
        {fault(1), 4, "*** EEPROM calibration data corrupt ***", "EEPROM calibration data not corrupt (OK)"},
        {fault(2), 5, "*** EEPROM default customer data corrupt ***", "EEPROM default customer data not corrupt (OK)"},
        {fault(3), 6, "*** EEPROM configuration data corrupt ***", "EEPROM configuration data not corrupt (OK)"},
        {fault(5), 8, "*** Local control error ***", "No Local control error (OK)"},
        {fault(4), 7, "*** Battery low on power-up ***", "Battery not low on power-up (OK)"},
        {fault(13), 19, "*** Battery flat ***", "Battery good (OK)"},
        {fault(7), 13, "*** Phase loss detected ***", "No Phase loss detected (OK)"},
        {fault(8), 14, "*** Position status error ***", "No Position status error (OK)"},
        {fault(9), 15, "*** Torque transducer problem ***", "No Torque transducer problem (OK)"},
        {fault(10), 16, "*** Watchdog error ***", "Watchdog (OK)"},
        {fault(11), 17, "*** Error in local and remote ***", "No Error in local and remote (OK)"},
        {fault(12), 18, "*** Error in local while in remote ***", "No Error in local while in remote (OK)"},
        {{0, 0, 0, 0, 1 << 14}, 20, "*** Thermostat tripped ***", "Thermostat not tripped (OK)"},
        {{0, 0, 1 << 1, 0, 0}, 10, "*** Actuator has Stalled ***", "Actuator has not Stalled (OK)"},
        {{0, 1 << 4, 1 << 4, 0, 0}, 11, "*** Actuator has Torqued Off while opening ***",
         "Actuator has not Torqued Off while opening (OK)"},
        {{0, 1 << 4, 1 << 15, 0, 0}, 12, "*** Actuator has Torqued Off while closing ***",
         "Actuator has not Torqued Off while closing (OK)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const std::map<int, Verdict> verdicts = byBox(c.words);
        // Walks all boxes, not just the expected one, so a bit that also reached a neighbouring
        // box would be caught.
        for (const auto& [box, v] : verdicts) {
            if (box == c.box) {
                EXPECT_EQ(v.text, QLatin1String(c.alarm));
                EXPECT_TRUE(v.alarm && v.counted);
            } else {
                EXPECT_FALSE(v.alarm) << "box " << box;
            }
        }
        EXPECT_EQ(AlarmCount(Diagnose(c.words)), 1);
        // The quiet text comes from a second run with no bit set; at() throws if the box has no
        // verdict, where operator[] would quietly add an empty one.
        EXPECT_EQ(byBox(Words{}).at(c.box).text, QLatin1String(c.ok));
    }
}

// Tries each half of the condition alone: both active bits without the enable bit, then the enable
// bit without an active one. Neither may raise an alarm.
TEST(DiagnosticChecks, AnInterlockCountsOnlyWhileTheInterlockFunctionIsEnabled) {
    const Words activeNotEnabled{0, 0, 0, 0, (1 << 8) | (1 << 9)};
    EXPECT_EQ(byBox(activeNotEnabled).at(1).text, QLatin1String("Open Interlock is not enabled/active (OK)"));
    EXPECT_EQ(AlarmCount(Diagnose(activeNotEnabled)), 0);
    const Words enabledNotActive{1 << 6, 0, 0, 0, 0};
    EXPECT_EQ(AlarmCount(Diagnose(enabledNotActive)), 0);
}

// Without the valve alarm a torque trip is a seated end position: alarm colours, not counted.
TEST(DiagnosticChecks, ATorqueTripWithoutTheValveAlarmIsSeatedAndNotCounted) {
    // The trip bit is set but the second word is 0, so the same bit that reads "Torqued Off" with
    // the valve alarm now reads as seated.
    const Words opening{0, 0, 1 << 4, 0, 0};
    const Verdict open = byBox(opening).at(11);
    EXPECT_EQ(open.text, QLatin1String("*** Actuator has torque seated opened ***"));
    EXPECT_TRUE(open.alarm);
    // alarm drives the colours and counted drives AlarmCount, and this is the state where they
    // differ. Counting by alarm would report a normally seated valve as a fault.
    EXPECT_FALSE(open.counted);
    EXPECT_EQ(AlarmCount(Diagnose(opening)), 0);
    EXPECT_FALSE(GroupLamps(opening.alarmGroup).valve);

    const Words closing{0, 0, 1 << 15, 0, 0};
    EXPECT_EQ(byBox(closing).at(12).text, QLatin1String("*** Actuator has torque seated closed ***"));
    EXPECT_EQ(AlarmCount(Diagnose(closing)), 0);
    // The word is 16 bits: bit 15 of a word read as 0x8000 + low byte.
    EXPECT_EQ(AlarmCount(Diagnose(Words{0, 1 << 4, 0x8000 | (1 << 4), 0, 0})), 2);
}

// Bits 2, 3 and 4 of the alarm group each light one lamp and leave the other two dark. The battery
// lamp comes from the fault word instead, where either bit 4 (low on power-up) or bit 13 (flat) is
// enough.
TEST(DiagnosticChecks, LampsFollowTheAlarmGroupAndTheBatteryFaults) {
    const Lamps none = GroupLamps(0);
    EXPECT_FALSE(none.control || none.actuator || none.valve);
    const Lamps control = GroupLamps(1 << 2), actuator = GroupLamps(1 << 3), valve = GroupLamps(1 << 4);
    EXPECT_TRUE(control.control && !control.actuator && !control.valve);
    EXPECT_TRUE(!actuator.control && actuator.actuator && !actuator.valve);
    EXPECT_TRUE(!valve.control && !valve.actuator && valve.valve);
    EXPECT_TRUE(BatteryLamp(1 << 4));
    EXPECT_TRUE(BatteryLamp(1 << 13));
    // 0xFFFF without bits 4 and 13 is 0xDFEF, so this shows that none of the other fourteen bits
    // lights the battery lamp.
    EXPECT_FALSE(BatteryLamp(0xFFFF & ~((1 << 4) | (1 << 13))));
}

// The blanks are part of the text: one alarm has a blank on both sides, several have only the
// trailing one, and none ends in a full stop.
TEST(DiagnosticChecks, TheCaptionCountsAlarms) {
    EXPECT_EQ(FaultsFoundCaption(0), QStringLiteral("No Alarms Found."));
    EXPECT_EQ(FaultsFoundCaption(1), QStringLiteral(" 1 Alarm Found "));
    EXPECT_EQ(FaultsFoundCaption(2), QStringLiteral("2 Alarms Found "));
    EXPECT_EQ(FaultsFoundCaption(17), QStringLiteral("17 Alarms Found "));
    // Bit 6 and the valve alarm bit are set along with three full words, so both interlocks and
    // both torque trips count and all twenty boxes are in alarm.
    const Words many{1 << 6, 1 << 4, 0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_EQ(AlarmCount(Diagnose(many)), 20);
}

// The report asks for each box's text through a callback, so the layout is tested with plain
// markers and without running Diagnose.
TEST(DiagnosticChecks, TheReportListsTheBoxesByGroup) {
    const QString report = DiagnosticReport([](int box) { return QStringLiteral("box %1").arg(box); },
                                            QStringLiteral(" 1 Alarm Found "), QStringLiteral("13/12/2026 18:20:06"));
    // Order and grouping differ from the order Diagnose uses: the groups hold 3 + 3 + 12 + 2 = 20
    // boxes, the valve group comes second, and boxes 7 and 19 leave the run to form the battery
    // group. Lines end in CR LF, and the caption is put in as given, with its own blanks.
    const QString expected = QStringLiteral(
        "Results of Diagnostic Analysis:\r\n\r\n\r\n"
        "Control Status:\r\n\tbox 0\r\n\tbox 1\r\n\tbox 2\r\n"
        "\r\nValve Status:\r\n\tbox 10\r\n\tbox 11\r\n\tbox 12\r\n"
        "\r\nActuator Status:\r\n\tbox 3\r\n\tbox 4\r\n\tbox 5\r\n\tbox 6\r\n\tbox 8\r\n\tbox 13\r\n\tbox 14\r\n"
        "\tbox 15\r\n\tbox 16\r\n\tbox 17\r\n\tbox 18\r\n\tbox 20\r\n"
        "\r\nBattery Status:\r\n\tbox 7\r\n\tbox 19\r\n"
        "\r\n 1 Alarm Found \r\n"
        "\r\n Report Generated : 13/12/2026 18:20:06\r\n");
    EXPECT_EQ(report, expected);
}

}  // namespace
