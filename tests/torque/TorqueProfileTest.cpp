// The torque profile's rules without a window: signed bytes, the limit curve of one direction,
// the stall bins, the label texts, the bytes sent to the actuator, Flip and Swap.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/pages/datalog/TorqueProfile.h"

namespace torque_profile_test {

using namespace TorqueProfile;

// The five values go into v in the order given, minimum before stall. The actuator's bytes have
// another order: stall follows the constant and the two minimums stand apart.
Direction direction(int q, int l, int k, int minimum, int stall) {
    Direction d;
    d.v = {q, l, k, minimum, stall};
    return d;
}

TEST(TorqueProfileRules, SignedByteIsTwosComplement) {
    // A byte from 128 up stands for itself less 256: 0xFB is 251, so -5. 127 and 128 are the two
    // sides of the jump.
    const struct {
        int byte, value;
    } cases[] = {{0, 0}, {1, 1}, {127, 127}, {128, -128}, {0xFB, -5}, {255, -1}};
    for (const auto& c : cases) EXPECT_EQ(SignedByte(std::uint8_t(c.byte)), c.value) << c.byte;
}

TEST(TorqueProfileRules, LimitCurveTable) {
    const struct {
        const char* name;
        Direction d;
        // The expected limits follow q/512*x*x + l/16*x + 2*k with x = bin - 50, held between the
        // minimum and 100. For linear -16, constant 30: bin 0 gives 50 + 60 = 110, held at 100;
        // bin 50 gives 60; bin 99 gives 60 - 49 = 11, just above the minimum of 10.
        std::vector<std::pair<int, double>> bins;  // bin, limit
    } cases[] = {
        {"all zero, minimum 40", direction(0, 0, 0, 40, 0), {{0, 40}, {50, 40}, {99, 40}}},
        {"constant 50 gives 100", direction(0, 0, 50, 0, 0), {{0, 100}, {50, 100}, {99, 100}}},
        {"constant 60 held at 100", direction(0, 0, 60, 0, 0), {{0, 100}, {99, 100}}},
        {"quadratic 127", direction(127, 0, 0, 0, 0), {{50, 0}, {0, 100}, {99, 100}, {49, 127.0 / 512}, {60, 127.0 / 512 * 100}}},
        {"linear -16 over the stroke", direction(0, -16, 30, 10, 0), {{0, 100}, {50, 60}, {99, 11}}},
        {"minimum below a falling curve", direction(0, 16, 0, 30, 0), {{0, 30}, {80, 30}, {81, 31}, {99, 49}}},
        {"most negative coefficients", direction(-128, -128, -128, 0, 0), {{0, 0}, {50, 0}, {99, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto curve = LimitCurveOf(c.d);
        for (const auto& [bin, limit] : c.bins) EXPECT_DOUBLE_EQ(curve[std::size_t(bin)], limit) << "bin " << bin;
    }
}

TEST(TorqueProfileRules, StallBins) {
    // Both comparisons are strict: a closing stall bin lies above the stall value, an opening one
    // below it. So 100 for closing and 0 for opening mark no bin.
    const auto bins = [](bool opening, int stall) {
        std::vector<int> out;
        for (int i = 0; i < kBins; ++i)
            if (opening ? IsOpenStallBin(stall, i) : IsCloseStallBin(stall, i)) out.push_back(i);
        return out;
    };
    EXPECT_EQ(bins(false, 97), (std::vector<int>{98, 99}));
    EXPECT_EQ(bins(false, 100), std::vector<int>{});
    EXPECT_EQ(bins(false, 0).size(), 99u);  // every bin but 0
    EXPECT_EQ(bins(true, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(bins(true, 0), std::vector<int>{});
    EXPECT_EQ(bins(true, 100).size(), 100u);
}

TEST(TorqueProfileRules, LevelTextsIgnoreTheLocale) {
    // German writes a decimal comma, so a text that followed the default locale would fail here.
    // The default is process-wide, hence the reset at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        int index, raw;
        const char* text;
    } cases[] = {{Quadratic, 0, "0.00"},   {Quadratic, 127, "0.25"}, {Quadratic, -128, "-0.25"}, {Linear, -3, "-0.19"},
                 {Linear, 127, "7.94"},    {Constant, 50, "100.00"}, {Constant, -128, "-256.00"}, {Minimum, 40, "40%"},
                 {Minimum, 5, "05%"},      {Stall, 100, "100%"},     {Stall, 0, "00%"}};
    for (const auto& c : cases) EXPECT_EQ(LevelText(c.index, c.raw), QLatin1String(c.text)) << c.index << " " << c.raw;
    QLocale::setDefault(QLocale::c());
}

TEST(TorqueProfileRules, ActuatorBytesCarryTheModeInTheMinimumBytes) {
    Profile p;
    p.open = direction(-5, 7, 127, 35, 3);
    p.close = direction(-128, -1, 20, 60, 97);
    p.modeBits = kOpenOn;  // closing off
    const ActuatorBytes b = EncodeForActuator(p);
    // Open's four bytes come first, then close's, each as quadratic, linear, constant, stall.
    // Negative values are stored as two's complement: -5 becomes 0xFB, -128 becomes 0x80.
    EXPECT_EQ(b.coefficients, (std::array<std::uint8_t, 8>{0xFB, 7, 127, 3, 0x80, 0xFF, 20, 97}));
    EXPECT_EQ(b.closeMinimum, 60);
    // A direction that is on sets bit 7 of its own minimum byte: 35 becomes 163.
    EXPECT_EQ(b.openMinimum, 35 + 128);
    p.modeBits = kCloseOn;
    EXPECT_EQ(EncodeForActuator(p).closeMinimum, 60 + 128);
    EXPECT_EQ(EncodeForActuator(p).openMinimum, 35);
}

TEST(TorqueProfileRules, FlipNegatesOnlyTheLinearValues) {
    Profile p;
    p.open = direction(10, -128, 40, 50, 5);
    p.close = direction(-2, 127, 30, 60, 90);
    const Profile f = Flipped(p);
    // The negative of -128 would be 128, which no signed byte holds, so it stops at 127.
    EXPECT_EQ(f.open, direction(10, 127, 40, 50, 5));
    EXPECT_EQ(f.close, direction(-2, -127, 30, 60, 90));
    EXPECT_EQ(f.modeBits, p.modeBits);
}

TEST(TorqueProfileRules, SwapKeepsTheStallAreasAndTheMode) {
    Profile p;
    p.open = direction(10, -3, 40, 50, 0);
    p.close = direction(-2, 7, 30, 60, 100);
    p.modeBits = kCloseOn;
    const Profile s = Swapped(p);
    EXPECT_EQ(s.open, direction(-2, 7, 30, 60, 0));
    EXPECT_EQ(s.close, direction(10, -3, 40, 50, 100));
    EXPECT_EQ(s.modeBits, kCloseOn);
}

TEST(TorqueProfileRules, ReverseTwiceRestoresTheProfile) {
    Profile p;
    p.open = direction(10, -3, 40, 50, 4);
    p.close = direction(-2, 7, 30, 60, 97);
    // The linear -3 of open becomes 3 in close, then -3 in open again. A linear value of -128
    // would come back as -127, so the sample avoids it.
    EXPECT_EQ(Swapped(Flipped(Swapped(Flipped(p)))), p);
}

}  // namespace torque_profile_test
