// The test page's bytes: the display patterns, the digit cycle's steps, the lamp mask and the
// battery verdicts.
#include <gtest/gtest.h>

#include "app/pages/monitor/TestPageFrames.h"

namespace {

using namespace TestPageFrames;

// The button number is the index into kPatterns. A segments command is 0F and four bytes, a
// symbols command 0E 01, two bytes and 00. Pattern 2 joins the blank digits of pattern 1 to the
// lit symbols of pattern 0, which is why its two failure texts differ.
TEST(TestPageFrames, EachPatternSendsItsSegmentAndSymbolCommands) {
    struct Case {
        int button;
        const char* segments;
        const char* symbols;
        const char* segmentsFailure;
        const char* symbolsFailure;
    };
    const Case cases[] = {
        {0, "0FFFFFFFFF", "0E01FFFF00", "LCD All On failed", "LCD All On failed"},
        {1, "0F00000000", "0E01000000", "LCD All Off failed", "LCD All Off failed"},
        {2, "0F00000000", "0E01FFFF00", "LCD All Off failed", "Icons on failed"},
        {3, "0F30063006", "0E01000100", "LCD Fully Closed failed", "LCD Fully Closed failed"},
        {4, "0F01010808", "0E01000600", "LCD Fully Open failed", "LCD Fully Open failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const DisplayPattern& p = kPatterns[std::size_t(c.button)];
        EXPECT_EQ(SegmentsCommand(p.segments), QLatin1String(c.segments));
        EXPECT_EQ(SymbolsCommand(p.symbol1, p.symbol2), QLatin1String(c.symbols));
        EXPECT_STREQ(p.segmentsFailure, c.segmentsFailure);
        EXPECT_STREQ(p.symbolsFailure, c.symbolsFailure);
    }
}

// Step n shows four digits in a row starting at n modulo 10, with 0 following 9. Step 7 gives 7 8
// 9 0, so the code for 0, 3F, comes last, and step 10 repeats step 0.
TEST(TestPageFrames, TheDigitCycleStepsThroughTheDigitsAndWraps) {
    const struct {
        int step;
        const char* command;
    } cases[] = {
        {0, "0F3F065B4F"},  // 0 1 2 3
        {1, "0F065B4F66"},  // 1 2 3 4
        {2, "0F5B4F666D"},  // 2 3 4 5
        {6, "0F7D277F6F"},  // 6 7 8 9
        {7, "0F277F6F3F"},  // 7 8 9 0
        {9, "0F6F3F065B"},  // the tenth step: 9 0 1 2
        {10, "0F3F065B4F"},
    };
    for (const auto& c : cases) EXPECT_EQ(SegmentsCommand(CycleSegments(c.step)), QLatin1String(c.command)) << c.step;
}

// Position i in the array sets bit i, so the first and fourth lamps give 1 + 8 = 0x09.
TEST(TestPageFrames, TheLampMaskHasOneBitPerTickedLamp) {
    EXPECT_EQ(LampMask({false, false, false, false}), 0x00);
    EXPECT_EQ(LampMask({true, false, false, true}), 0x09);  // "Red" and "Red IR"
    EXPECT_EQ(LampMask({false, true, true, false}), 0x06);
    EXPECT_EQ(LampMask({true, true, true, true}), 0x0F);
}

// Bit 0 means flat and bit 1 low. With both set, 0x03, flat wins; 0xFC has neither and counts as
// OK.
TEST(TestPageFrames, TheBatteryVerdictPutsFlatBeforeLow) {
    const struct {
        std::uint8_t flags;
        const char* text;
        std::uint32_t rgb;
        double share;
    } cases[] = {
        {0x00, "Battery OK", 0x00FF00, 0.75},
        {0x01, "Battery Flat", 0xFF0000, 0.1},
        {0x02, "Battery Low", 0xFF8000, 0.25},
        {0x03, "Battery Flat", 0xFF0000, 0.1},
        {0xFC, "Battery OK", 0x00FF00, 0.75},  // other bits mean nothing here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const BatteryVerdict v = BatteryResult(c.flags);
        EXPECT_EQ(v.text, QLatin1String(c.text));
        EXPECT_EQ(v.rgb, c.rgb);
        EXPECT_DOUBLE_EQ(v.barShare, c.share);
    }
}

}  // namespace
