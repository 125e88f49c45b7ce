// The data-logger decoders: which bytes feed which band, the torque clamp, the clock rules and
// the texts of the statistics tabs.
#include <gtest/gtest.h>

#include "app/pages/datalog/DatalogDecode.h"
#include "tests/datalog/DatalogFixtures.h"

namespace {

using namespace DatalogDecode;
using datalogtest::setData;

TEST(DatalogDecode, TorqueBandsComeFromTheirRecords) {
    BlockStore s;
    // Band 0 opening: block 0xD0 record 0; band 17: block 0xD1 record 1; band 99: block 0xD6 bytes 24-31.
    const struct {
        int block, record, band;
        bool opening;
    } places[] = {{0xD0, 0, 0, true}, {0xD1, 1, 17, true}, {0xD6, 3, 99, true}, {0xD8, 0, 0, false}, {0xDE, 3, 99, false}};
    for (const auto& p : places) {
        const int at = p.record * 8;
        setData(s, p.block, at, 77);                                      // last peak
        for (int i = 1; i <= 4; ++i) setData(s, p.block, at + i, std::uint8_t(i));  // clock 0x04030201
        setData(s, p.block, at + 6, 55);                                  // average
        setData(s, p.block, at + 7, 66);                                  // reference
    }
    setData(s, 0xD7, 0, 99);  // never read
    RefCurveTable ref{};
    const TorqueTable t = CopyBlockDatDataToTorqueDat(s, 4, &ref);
    for (const auto& p : places) {
        const TorqueBin& bin = t[std::size_t(p.band)];
        SCOPED_TRACE(p.band);
        EXPECT_EQ(p.opening ? bin.OpenLastPeak : bin.CloseLastPeak, 77);
        EXPECT_EQ(p.opening ? bin.OpenAverage : bin.CloseAverage, 55);
        EXPECT_EQ(p.opening ? bin.OpenClock : bin.CloseClock, 0x04030201u);
        EXPECT_EQ(ref[std::size_t(p.opening ? 100 + p.band : p.band)], 66);
    }
    EXPECT_EQ(t[1].OpenLastPeak, 0);
    // A band of a block the store lacks has no reference, not the empty row's zero.
    EXPECT_EQ(ref[RefIndex(1, true)], 0) << "block 0xD0 is held";
    EXPECT_FALSE(ref[RefIndex(40, true)].has_value()) << "block 0xD2 is not";
    EXPECT_FALSE(ref[RefIndex(40, false)].has_value()) << "block 0xDA is not";
    // The reference comes only with software type 4.
    RefCurveTable untouched{};
    untouched.fill(9);
    CopyBlockDatDataToTorqueDat(s, 3, &untouched);
    EXPECT_EQ(untouched[100], 9);
}

TEST(DatalogDecode, TorqueAbove120IsShownAs120) {
    const struct {
        std::uint8_t raw;
        double shown;
    } cases[] = {{0, 0}, {119, 119}, {120, 120}, {121, 120}, {200, 120}, {255, 120}};
    for (const auto& c : cases) {
        BlockStore s;
        setData(s, 0xD0, 0, c.raw);
        setData(s, 0xD0, 6, c.raw);
        setData(s, 0xD8, 7, c.raw);
        RefCurveTable ref{};
        const TorqueTable t = CopyBlockDatDataToTorqueDat(s, 4, &ref);
        EXPECT_EQ(t[0].OpenLastPeak, c.shown) << int(c.raw);
        EXPECT_EQ(t[0].OpenAverage, c.shown) << int(c.raw);
        EXPECT_EQ(ref[0], c.shown) << int(c.raw);
    }
}

TEST(DatalogDecode, StartsBandsComeFromTheirCounts) {
    BlockStore s;
    const auto put = [&](int block, int k, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) setData(s, block, 4 * k + i, std::uint8_t(v >> (8 * i)));
    };
    put(0xC0, 31, 0x01020304);  // band 31
    put(0xC1, 0, 70000);        // band 32
    put(0xC3, 3, 5);            // band 99
    put(0xC3, 4, 9999);         // beyond band 99: never read
    put(0xC4, 0, 12);           // closing band 0
    put(0xC7, 3, 13);           // closing band 99
    const StartTable t = CopyBlockDatDataToStartDat(s);
    EXPECT_EQ(t[31].OpenStarts, 0x01020304);
    EXPECT_EQ(t[32].OpenStarts, 70000);
    EXPECT_EQ(t[99].OpenStarts, 5);
    EXPECT_EQ(t[0].CloseStarts, 12);
    EXPECT_EQ(t[99].CloseStarts, 13);
    EXPECT_EQ(t[0].OpenStarts, 0);
}

TEST(DatalogDecode, ClockRuleTable) {
    const struct {
        double count;
        int type;
        double seconds;
        const char* text;  // with SyncSeconds 0
    } cases[] = {
        {0, 4, 0, "Sun 01 Jan 1989 00:00:00.00"},
        {86, 3, 20.99609375, "Sun 01 Jan 1989 00:00:21.00"},  // .996 would show 1.00: the next second
        {172, 3, 41.9921875, "Sun 01 Jan 1989 00:00:41.99"},
        {4096, 3, 1000, "Sun 01 Jan 1989 00:16:40.00"},
        {4000, 4, 1000, "Sun 01 Jan 1989 00:16:40.00"},
        {4001, 4, 1000.25, "Sun 01 Jan 1989 00:16:40.25"},
        {4096, 0, 1000, "Sun 01 Jan 1989 00:16:40.00"},  // unknown generations count as early ones
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ClockCountSeconds(c.count, c.type), c.seconds) << c.count;
        EXPECT_EQ(ClockTimeText(c.count, 0, c.type), QLatin1String(c.text)) << c.count;
    }
    // SyncSeconds moves the calendar: one day and one hour.
    EXPECT_EQ(ClockTimeText(0, 90000, 4), QStringLiteral("Mon 02 Jan 1989 01:00:00.00"));
}

TEST(DatalogDecode, NumberTextsTable) {
    const struct {
        double seconds;
        const char* text;
    } hms[] = {{3725, "1:2:5"}, {90000, "25:0:0"}, {216000, "60:0:0"}, {2.5, "0:0:2"}, {3.5, "0:0:4"}, {0, "0:0:0"}};
    for (const auto& h : hms) EXPECT_EQ(HrsMinSec(h.seconds), QLatin1String(h.text)) << h.seconds;
    EXPECT_EQ(ADC(0), 0);
    EXPECT_DOUBLE_EQ(ADC(434), 5.6828125);
    EXPECT_EQ(Fixed(ADC(434), 1), QStringLiteral("5.7"));
    EXPECT_EQ(Fixed(-0.001, 2), QStringLiteral("0.00"));
    EXPECT_EQ(BinText(12), QStringLiteral("12%-13%"));
    EXPECT_EQ(PadTextLeft(QStringLiteral("ab"), 5), QStringLiteral("   ab"));
    EXPECT_EQ(PadTextRight(QStringLiteral("ab"), 5), QStringLiteral("ab   "));
    EXPECT_EQ(PadTextLeft(QStringLiteral("abcdef"), 5), QStringLiteral("abcdef"));
    EXPECT_EQ(ReadBlockValue(BlockStore{}, 0xF0, 0, 4, 0.25, true), 0);
}

TEST(DatalogDecode, StatisticsTexts) {
    BlockStore s;
    const auto put = [&](int k, std::uint32_t v, int count) {
        for (int i = 0; i < count; ++i) setData(s, 0xF0, k + i, std::uint8_t(v >> (8 * i)));
    };
    put(4, 4096, 4);      // last close limit reset: 1000 s on a type-3 clock
    put(16, 1234, 4);     // anti-clockwise contactor operations
    put(20, 98765, 4);    // clockwise
    put(24, 24, 1);       // maximum opening torque band
    put(25, 45, 1);
    put(32, 99, 1);       // maximum closing torque band
    put(38, 4 * 3725, 4); // battery time, quarter seconds
    put(42, 37, 4);
    put(46, 0xFB, 1);     // -5 C
    put(48, 434, 2);
    put(58, 0x010203, 3);
    const auto misc = MiscStatTexts(s, 0, 3);
    EXPECT_EQ(misc[0], QStringLiteral("Sun 01 Jan 1989 00:00:00.00"));  // a zero time: SyncSeconds itself
    EXPECT_EQ(misc[1], QStringLiteral("Sun 01 Jan 1989 00:16:40.00"));
    EXPECT_EQ(misc[4], QStringLiteral("98765"));
    EXPECT_EQ(misc[5], QStringLiteral("1234"));
    EXPECT_EQ(misc[6], QStringLiteral("24-25%"));
    EXPECT_EQ(misc[7], QStringLiteral("45.00 %"));
    EXPECT_EQ(misc[9], QStringLiteral("99-100%"));
    EXPECT_EQ(misc[10], QStringLiteral("0.00 %"));
    const auto extra = ExtraMiscStatTexts(s);
    EXPECT_EQ(extra[0], QStringLiteral("0:0:0"));
    EXPECT_EQ(extra[3], QString::number(0x010203));
    EXPECT_EQ(extra[6], QStringLiteral("1:2:5"));
    EXPECT_EQ(extra[7], QStringLiteral("37"));
    EXPECT_EQ(extra[8], QStringLiteral("5.7 V"));
    EXPECT_EQ(extra[9], QStringLiteral("-5 C"));
    // A store without block 0xF0 (a log cut short) has no statistics: every text is blank.
    s.Block[0xF0] = DataBlock{};
    EXPECT_EQ(MiscStatTexts(s, 0, 3), (std::array<QString, 12>{}));
    EXPECT_EQ(ExtraMiscStatTexts(s), (std::array<QString, 10>{}));
}

TEST(DatalogDecode, RelaySettingBits) {
    EXPECT_TRUE(RelayNormallyClosed(0x01));
    EXPECT_FALSE(RelayNormallyClosed(0x2A));
    EXPECT_EQ(RelayTripOnIndex(0x2B), 21);
}

}  // namespace
