// The status record's mapping to the event monitor's indicators: every status bit's lamp or
// label, the position and torque texts and bars, relays, alarms, the remote source, the
// temperature rules, the time texts and the virtual display's segments and lamps.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/Relays.h"
#include "app/pages/monitor/StatusDisplay.h"
#include "platform/DateText.h"

namespace {

using namespace StatusDisplay;

// A record with one status bit (0-39) set and every other clear.
SpoolRecord withBit(int n) {
    // The bit number runs through the five bytes in this order: 21 is byte 2, bit 5, so StatusC =
    // 0x20, and 37 is StatusE = 0x20. Changing the order would shift the numbers in the tables
    // below.
    SpoolRecord r;
    std::uint8_t* bytes[5] = {&r.StatusA, &r.StatusB, &r.StatusC, &r.RelayStatus, &r.StatusE};
    // -1 stands for a record with no bit set. The guard is needed because -1 % 8 is -1 in C++, and
    // a shift by a negative number is undefined.
    if (n >= 0) *bytes[n / 8] = std::uint8_t(1u << (n % 8));
    return r;
}

// The mapping reads global settings such as the software type, so they are reset before a test.
// The C locale fixes the decimal point and the date format whatever the machine uses. The relay
// texts that one test fills in are cleared afterwards.
class StatusDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalsAndDefs::reset();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { Relays::reset(); }
};

// Each status label: its look with only its bit set and with every bit clear.
TEST_F(StatusDisplayTest, EachStatusLabelFollowsItsBit) {
    // Some labels light on a clear bit: 16 and 21 show their colour when the bit is 0 and go grey
    // when it is 1. Others, such as 17 and 18, change their caption as well.
    const struct {
        int bit, label;
        Indicator set, clear;
    } cases[] = {
        {9, 10, {"OPEN LIMIT", Lamp::Red}, {"OPEN LIMIT", Lamp::Grey}},
        {10, 11, {"CLOSE LIMIT", Lamp::Green}, {"CLOSE LIMIT", Lamp::Grey}},
        {15, 4, {"Thermostat TRIPPED", Lamp::Red}, {"Thermostat TRIPPED", Lamp::Grey}},
        {16, 15, {"Interrupter Active", Lamp::Grey}, {"Interrupter Active", Lamp::Yellow}},
        {17, 27, {"MAINS OK (A-Phase)", Lamp::Green}, {"MAINS FAULT", Lamp::Red}},
        {18, 31, {"+24V FAULT", Lamp::Red}, {"+24V OUT OK", Lamp::Green}},
        {21, 32, {"TORQUE TRIP", Lamp::Grey}, {"TORQUE TRIP", Lamp::Orange}},
        {23, 28, {"PHASE LOSS", Lamp::Red}, {"PHASE LOSS", Lamp::Grey}},
        {37, 3, {"MOVING", Lamp::Yellow}, {"STOPPED", Lamp::Grey}},
        {38, 18, {"MOTOR STALLED", Lamp::Red}, {"MOTOR STALLED", Lamp::Grey}},
        {13, 0, {"Contactor CLKWISE", Lamp::Yellow}, {"Contactor CLKWISE", Lamp::Grey}},
        {14, 2, {"Contactor ACLKWISE", Lamp::Yellow}, {"Contactor ACLKWISE", Lamp::Grey}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bit);
        // label() returns a pointer, so a label number without an entry must stop the test here,
        // before the lines below dereference it.
        ASSERT_NE(MapStatusLamps(withBit(c.bit)).label(c.label), nullptr);
        EXPECT_EQ(*MapStatusLamps(withBit(c.bit)).label(c.label), c.set);
        EXPECT_EQ(*MapStatusLamps(withBit(-1)).label(c.label), c.clear);
    }
}

TEST_F(StatusDisplayTest, ContactsSwitchesAndBatteryAreActiveLow) {
    // All clear: every contact closed, every switch made, the battery good.
    const StatusLamps clear = MapStatusLamps(SpoolRecord{});
    for (bool closed : clear.contactClosed) EXPECT_TRUE(closed);
    for (bool made : clear.switchMade) EXPECT_TRUE(made);
    EXPECT_FALSE(clear.batteryLow);

    // An input is either a contact or a switch, and -1 in the other column matches no index, so
    // the loops below expect that whole group to stay closed or made.
    const struct {
        int bit;
        int contact;  // -1: a switch
        int swtch;
    } inputs[] = {{0, RemoteOpen, -1}, {2, RemoteMaintain, -1}, {1, RemoteClose, -1}, {3, Esd, -1},
                  {4, LocalOpen, -1},  {5, LocalClose, -1},     {6, -1, LocalSelected}, {7, -1, RemoteSelected},
                  {8, -1, LocalStop},  {11, -1, OpenInterlock}, {12, -1, CloseInterlock}, {20, -1, MonitorRelay}};
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.bit);
        const StatusLamps lamps = MapStatusLamps(withBit(in.bit));
        // Every contact is checked, not just the one named, so a bit that also opened a neighbour
        // would show up.
        for (int c = 0; c < kContactCount; ++c) EXPECT_EQ(lamps.contactClosed[std::size_t(c)], c != in.contact);
        for (int s = 0; s < kSwitchCount; ++s) EXPECT_EQ(lamps.switchMade[std::size_t(s)], s != in.swtch);
    }
    // The battery bit reads the other way round from the contacts and switches: set means low.
    EXPECT_TRUE(MapStatusLamps(withBit(19)).batteryLow);
}

// 0x60 in StatusB is bits 13 and 14, the two contactors, and 0x20 in StatusE is bit 37. With both
// directions set clockwise wins: the caption says CLKWISE and the other contactor's lamp stays
// grey.
TEST_F(StatusDisplayTest, MovementMainsAndContactorsCombineTheirBits) {
    SpoolRecord r;
    r.StatusB = 0x60;  // both directions
    r.StatusE = 0x20;  // moving
    StatusLamps lamps = MapStatusLamps(r);
    EXPECT_EQ(*lamps.label(3), (Indicator{"MOVING CLKWISE", Lamp::Yellow}));
    EXPECT_EQ(lamps.label(0)->colour, Lamp::Yellow);
    EXPECT_EQ(lamps.label(2)->colour, Lamp::Grey);
    r.StatusB = 0x40;
    EXPECT_EQ(MapStatusLamps(r).label(3)->caption, "MOVING ACLKWISE");
    EXPECT_EQ(MapStatusLamps(r).label(2)->colour, Lamp::Yellow);

    // 0x02 is bit 17, mains good, and 0x40 is bit 22, the rotation, which picks B-Phase over
    // A-Phase. Without bit 17 the rotation has no effect on the label.
    r.StatusC = 0x02 | 0x40;  // mains good, positive rotation
    EXPECT_EQ(*MapStatusLamps(r).label(27), (Indicator{"MAINS OK (B-Phase)", Lamp::Green}));
    r.StatusC = 0x40;  // mains bad whatever the rotation
    EXPECT_EQ(*MapStatusLamps(r).label(27), (Indicator{"MAINS FAULT", Lamp::Red}));
}

// Bits 32, 33 and 34 are the lowest three bits of StatusE and drive control, actuator and valve in
// that order. An alarm without its bit keeps its OK caption in pale yellow.
TEST_F(StatusDisplayTest, AlarmsFromTheFaultBits) {
    const auto clear = MapAlarms(SpoolRecord{});
    EXPECT_EQ(clear[0], (Indicator{"Control OK", Lamp::PaleYellow}));
    EXPECT_EQ(clear[1], (Indicator{"Actuator OK", Lamp::PaleYellow}));
    EXPECT_EQ(clear[2], (Indicator{"Valve OK", Lamp::PaleYellow}));
    EXPECT_EQ(MapAlarms(withBit(32))[0], (Indicator{"Control Active", Lamp::Yellow}));
    EXPECT_EQ(MapAlarms(withBit(33))[1], (Indicator{"Actuator Fault", Lamp::Yellow}));
    EXPECT_EQ(MapAlarms(withBit(34))[2], (Indicator{"Valve Fault", Lamp::Yellow}));
    EXPECT_EQ(MapAlarms(withBit(34))[0].caption, "Control OK");
}

// The worked-out position is shown only when it lies in 0-100 % and within 1 % of the position
// byte; in every other case the byte. Records of the live stream and of spool files carry no
// encoder count (zeros), which works out far below 0 %.
TEST_F(StatusDisplayTest, PositionLabel) {
    using Count = std::array<std::uint8_t, 3>;
    // Counts are stored low byte first. For CD 4C 1A the value is 1A4CCD, which lies 4CCD hex =
    // 19661 above the base; 19661 / 32768 = 60.0 %.
    const Count full{0x00, 0x80, 0x1A};  // 1A8000: a span of 8000 hex above the base 1A0000
    // The form of the text tells which source was used: a worked-out position has a decimal and at
    // least two digits before the point, while the byte has a leading blank and no decimal. 04CD
    // hex = 1229 gives 3.75 %, within 1 of the byte 4, hence "03.8%". 19FFFF is one count below
    // the base, -0.003 %, and still shows as "00.0%" and not as a fallback.
    const struct {
        const char* what;
        std::uint8_t byte;
        Count count, fullStroke;
        const char* shown;
    } cases[] = {
        {"near the byte", 60, {0xCD, 0x4C, 0x1A}, full, "60.0%"},
        {"two digits before the point", 4, {0xCD, 0x04, 0x1A}, full, "03.8%"},
        {"at the closed limit", 0, {0x00, 0x00, 0x1A}, full, "00.0%"},
        {"a hair below the closed limit", 0, {0xFF, 0xFF, 0x19}, full, "00.0%"},
        {"at the full stroke", 100, {0x00, 0x80, 0x1A}, full, "100.0%"},
        {"far from the byte", 45, {0xCD, 0x4C, 0x1A}, full, " 45%"},
        {"below the scale (-12.5 %)", 0, {0x00, 0xF0, 0x19}, full, " 0%"},
        {"above the scale (101.6 %)", 50, {0x00, 0x82, 0x1A}, full, " 50%"},
        {"no encoder count, short span (-141994.7 %)", 37, {0, 0, 0}, {0xB0, 0x04, 0x1A}, " 37%"},
        {"no encoder count", 100, {0, 0, 0}, full, " 100%"},
        {"a blank in the full-stroke count", 45, {0xCD, 0x4C, 0x1A}, {0x00, 32, 0x1A}, " 45%"},
        {"no span", 45, {0xCD, 0x4C, 0x1A}, {0x00, 0x00, 0x1A}, " 45%"},
        {"a full-stroke count below the base", 45, {0xCD, 0x4C, 0x1A}, {0x00, 0x00, 0x19}, " 45%"},
        {"nothing known (all zero)", 100, {0, 0, 0}, {0, 0, 0}, " 100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PositionText(c.byte, c.count, c.fullStroke), QLatin1String(c.shown));
    }
}

// The arguments are the bar's height, the value and the full scale. The cover takes the share
// above the value: 200 x (100 - 25) / 100 = 150. A value over the scale gives 0, not a negative
// height.
TEST_F(StatusDisplayTest, BarsCoverWhatLiesAboveTheValue) {
    EXPECT_EQ(CoverHeight(200, 101, 100), 0);
    EXPECT_EQ(CoverHeight(200, 25, 100), 150);
    EXPECT_EQ(CoverHeight(240, 130, 120), 0);
    EXPECT_EQ(CoverHeight(240, 60, 120), 120);
    // 5 x 50 / 100 is 2.5, which goes to the even 2; rounding halves up would give 3.
    EXPECT_EQ(CoverHeight(5, 50, 100), 2) << "halves to even";
    // The text is not limited to 100 as the bar is to its scale, so an overrun stays readable.
    EXPECT_EQ(PercentText(130), " 130%");
}

// The first argument is the relay's bit, the second whether it is normally closed. The contact is
// made when the two differ, and the arm's position follows the bit alone.
TEST_F(StatusDisplayTest, RelaysAndTheirSettings) {
    // Normally closed with its bit clear: made, arm 0.
    EXPECT_EQ(MapRelay(false, true), (RelayState{true, 0}));
    EXPECT_EQ(MapRelay(true, true), (RelayState{false, 1}));
    EXPECT_EQ(MapRelay(true, false), (RelayState{true, 1}));
    EXPECT_EQ(MapRelay(false, false), (RelayState{false, 0}));
    // 0x81 sets bits 0 and 7. Relay 0 is set as normally closed, so its bit opens it; relay 7 is
    // normally open, so its bit makes it.
    const auto all = MapRelays(0x81, {1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(all[0], (RelayState{false, 1}));
    EXPECT_EQ(all[7], (RelayState{true, 1}));
    EXPECT_EQ(all[1], (RelayState{false, 0}));

    // Each text names its own index, so the expectations below show which entry was looked up.
    for (int i = 0; i < Relays::kTriggerTextCount; ++i) Relays::TriggerTexts[std::size_t(i)] = QStringLiteral("T%1").arg(i);
    EXPECT_EQ(RelayTripText(0x3F), "Unrecognised Setting!");
    // The same setting 0x2D leads to index 32 for type 2 and 22 for type 1, so the global type
    // must be set before the lookup. SetUp puts it back for the next test.
    GlobalsAndDefs::MainSoftwareType = 2;
    EXPECT_EQ(RelayTripText(0x2D), "T32");
    GlobalsAndDefs::MainSoftwareType = 1;
    EXPECT_EQ(RelayTripText(0x2D), "T22");
    EXPECT_EQ(RelayTripText(0x3D), "T30") << "index 30 is still a setting";
}

// Bits 11 and 12 together choose the text: none, 0x1000, 0x0800 or both. The last case also fills
// the upper 16 bits to show that they are ignored.
TEST_F(StatusDisplayTest, RemoteSource) {
    EXPECT_EQ(RemoteSourceText(0), "Remote Control Disabled");
    EXPECT_EQ(RemoteSourceText(1u << 12), "Standard Contacts or Modbus");
    EXPECT_EQ(RemoteSourceText(1u << 11), "Corvasc, Profibus or Foundation Fieldbus");
    EXPECT_EQ(RemoteSourceText(3u << 11 | 0xFFFF0000u), "Analogue - Trevolant");
}

TEST_F(StatusDisplayTest, Temperature) {
    SpoolRecord r;
    // For type 4 the byte is a signed number: 0xFB is 251 - 256 = -5. The text has three digits
    // after the sign.
    r.Temperature = 0xFB;
    EXPECT_EQ(TemperatureText(r, 4, RecordKind::Live), "-005 C");
    EXPECT_EQ(TemperatureText(r, 4, RecordKind::DatalogEvent), "-005 C");
    // For type 2 the byte is scaled: (100 - 66.189) x 0.8954 = 30.3, shown as 030. Live records
    // and spool files give the same result.
    r.Temperature = 100;
    EXPECT_EQ(TemperatureText(r, 2, RecordKind::Live), "030 C");
    EXPECT_EQ(TemperatureText(r, 2, RecordKind::SpoolFile), "030 C");
    // In a data-log event the low bit of LedFlags adds 256 to the byte: 256 + 0xA4 (164) = 420.
    r.LedFlags = 1;
    r.Temperature = 0xA4;  // raw 420 -> 33.9
    EXPECT_EQ(TemperatureText(r, 2, RecordKind::DatalogEvent), "034 C");
    r.LedFlags = 0;
    r.Temperature = 0;  // (0 - 66.189) x 0.8954 = -59.3
    EXPECT_EQ(TemperatureText(r, 1, RecordKind::Live), "-059 C");
}

TEST_F(StatusDisplayTest, TimeTexts) {
    ClockSyncRecord sync;
    // The clock sync gives the PC time of count 0, from which live and spool-file times are
    // reckoned. 41 counts of a quarter second are 10.25 s, hence 10:00:10 with ".25" appended.
    sync.PCTime = DateTimeToOADate(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0)));
    SpoolRecord r;
    r.ClockCount0 = 41;
    EXPECT_EQ(SpoolCount(r), 41);
    EXPECT_EQ(*EventTimeText(r, RecordKind::Live, sync, 0, 2, 0, 0).time, platform::GeneralDateTimeText(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 10))) + ".25");
    EXPECT_EQ(*EventTimeText(r, RecordKind::SpoolFile, sync, 0, 2, 0, 0).time, platform::GeneralDateTimeText(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 10))) + ".25");
    // A mark at count 1: 41 counts later is 41 x 0.244 s.
    r.ClockCount0 = 42;
    EXPECT_EQ(*EventTimeText(r, RecordKind::SpoolFile, sync, 1, 2, 0, 0).time, "000h : 00m : 10s");

    // A data-log event: count / 4 for type 4; a fraction of 0.996 is the next second.
    SpoolRecord e;
    e.ClockCount0 = 0x28;  // 40 counts = 10 s
    // Data-log events do not use the PC time: the sync value is in seconds and counts from the
    // start of 1989, so 86400 moves the date to 2 January. The RTC value appears in the debug text
    // but does not shift the time.
    const TimeTexts t = EventTimeText(e, RecordKind::DatalogEvent, sync, 0, 4, 86400, 7);
    EXPECT_EQ(*t.time, platform::GeneralDateTimeText(QDateTime(QDate(1989, 1, 2), QTime(0, 0, 10))) + ".00");
    EXPECT_EQ(t.debug, "TotTicks:10 SyncVal:86400 RTCVal:7");
    // For a data-log event the mark is in seconds, not counts: 10 s - 4 = 6 s.
    EXPECT_EQ(*EventTimeText(e, RecordKind::DatalogEvent, sync, 4, 4, 0, 0).time, "000h : 00m : 06s");
    SpoolRecord f;
    // Type 3 counts are slightly shorter than the quarter second of type 4, so the same count
    // gives different times: 86 counts are 20.996 s here and 21.5 s for type 4.
    f.ClockCount0 = 0x01;  // type 3: 1 x 32000 / 32768 / 4 = 0.244 s
    EXPECT_DOUBLE_EQ(DatalogEventSeconds(f, 3).fraction, 32000.0 / 32768 / 4);
    f.ClockCount0 = 86;  // type 3: 20.996 s, shown as the next whole second
    EXPECT_EQ(DatalogEventSeconds(f, 3).whole, 21);
    EXPECT_EQ(DatalogEventSeconds(f, 3).fraction, 0);
    EXPECT_EQ(DatalogEventSeconds(f, 4).whole, 21);
    EXPECT_EQ(DatalogEventSeconds(f, 4).fraction, 0.5);
}

// The second argument is the bit to test: 0x3F lights segments 0 to 5 and 0x06 lights 1 and 2. Bit
// 7 is refused even when it is set.
TEST_F(StatusDisplayTest, VirtualDisplayBits) {
    EXPECT_TRUE(SegmentLit(0x3F, 0));
    EXPECT_TRUE(SegmentLit(0x3F, 5));
    EXPECT_FALSE(SegmentLit(0x3F, 6));
    EXPECT_FALSE(SegmentLit(0x80, 7)) << "bit 7 is not a segment";
    EXPECT_TRUE(SegmentLit(0x06, 1));
    EXPECT_FALSE(SegmentLit(0x06, 0));
    // 9 is bits 0 and 3, the two red lamps; 6 is bits 1 and 2, green and yellow. An unlit lamp
    // keeps a dark shade of its colour, 40 hex in place of FF, so it does not turn black.
    const auto lamps = LedColours(9);  // both red lamps
    EXPECT_EQ(lamps, (std::array<std::uint32_t, 4>{0x004000, 0x404000, 0xFF0000, 0xFF0000}));
    EXPECT_EQ(LedColours(6), (std::array<std::uint32_t, 4>{0x00FF00, 0xFFFF00, 0x400000, 0x400000}));
}

}  // namespace
