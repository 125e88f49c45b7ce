// The limits arithmetic: counts and turns, entries, the span clamp and the two Set Limit rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/pages/configuration/ConfigureLimits.h"

namespace {

namespace L = ConfigureLimits;
constexpr std::int64_t kLimitsBase = 0x1A0000;

TEST(ConfigureLimits, TurnsBecomeCountsAboveTheBase) {
    const struct {
        double turns;
        double perTurn;
        std::optional<std::int64_t> count;
    } cases[] = {
        {2.5, 48, kLimitsBase + 120},
        {10000, 48, kLimitsBase + 480000},
        {0.25, 4228, kLimitsBase + 1057},
        {1, 3999, kLimitsBase + 3999},
        {-1, 48, kLimitsBase - 48},
        {0.5 / 48, 48, kLimitsBase + 0},      // half a count goes to the even number
        {1.5 / 48, 48, kLimitsBase + 2},
        {-40000, 48, kLimitsBase - 1920000},  // 0x1A0000 - 1920000 is below 0: never written
        {400000, 48, std::nullopt},     // beyond 24 bits
        {std::numeric_limits<double>::infinity(), 48, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turns);
        const auto count = L::countOfTurns(c.turns, c.perTurn);
        if (c.count && *c.count >= 0)
            EXPECT_EQ(count, c.count);
        else
            EXPECT_FALSE(count.has_value());
    }
    EXPECT_DOUBLE_EQ(L::turnsOfCount(kLimitsBase + 1057, 4228), 0.25);
    EXPECT_DOUBLE_EQ(L::turnsOfCount(kLimitsBase + 3999, 3999), 1.0);
    EXPECT_EQ(L::countOfBytes(0x34, 0x12, 0x1A), 0x1A1234);
    const L::CountBytes b = L::bytesOfCount(0x1A1234);
    EXPECT_EQ(std::vector<int>({b.b0, b.b1, b.b2}), std::vector<int>({0x34, 0x12, 0x1A}));
}

TEST(ConfigureLimits, CountsPerTurnFollowThePartTurnSize) {
    EXPECT_EQ(L::partTurnCountsPerTurn(0), 4228);
    EXPECT_EQ(L::partTurnCountsPerTurn(2), 4228);
    EXPECT_EQ(L::partTurnCountsPerTurn(3), 3999);
    EXPECT_EQ(L::partTurnCountsPerTurn(4), 3999);
    EXPECT_FALSE(L::partTurnCountsPerTurn(5).has_value());
    EXPECT_FALSE(L::partTurnCountsPerTurn(-1).has_value());
}

TEST(ConfigureLimits, EntriesAndTheSpanClamp) {
    // A text that is no number is left for Set to refuse: it never becomes a span of 2.5.
    const struct {
        const char* entry;
        std::optional<double> value;
        const char* shown;
    } spans[] = {
        {"1", 2.5, "2.5"},    {"abc", std::nullopt, ""}, {"", std::nullopt, ""}, {"2.5", 2.5, ""},
        {"12,5", std::nullopt, ""}, {"9999.99", 9999.99, ""},  {"12345", 9999.99, "9999.99"},
        {"1e400", std::nullopt, ""}, {"2.5 turns", std::nullopt, ""},
    };
    for (const auto& c : spans) {
        const auto clamped = L::clampSpan(QString::fromLatin1(c.entry));
        ASSERT_EQ(clamped.has_value(), c.value.has_value()) << c.entry;
        if (!clamped) continue;
        EXPECT_EQ(clamped->value, *c.value) << c.entry;
        EXPECT_EQ(clamped->shown, QLatin1String(c.shown)) << c.entry;
    }
    const auto takes = [](const NumberEntry::Rule& rule, const char* text) {
        return bool(NumberEntry::Read(QString::fromLatin1(text), rule));
    };
    for (const char* text : {"-9999.99", "9999.99", "12.5", "0"}) EXPECT_TRUE(takes(L::positionRule(), text)) << text;
    for (const char* text : {"-9999.991", "10000", "abc", "", "1e400"})
        EXPECT_FALSE(takes(L::positionRule(), text)) << text;
    EXPECT_TRUE(takes(L::spanRule(), "2.5"));
    EXPECT_FALSE(takes(L::spanRule(), "1")) << "Set refuses what the focus clamp has not corrected";

    // A part-turn box takes what fits 24 bits at the drive's counts a turn: on a DIZ500
    // (4228 a turn) -403.012 to 3565.108 turns, in degrees 360 times that.
    const NumberEntry::Rule turns = L::partTurnRule(true, false, 4228);
    for (const char* text : {"-403.012", "3565.108", "0.25"}) {
        EXPECT_TRUE(takes(turns, text)) << text;
        EXPECT_TRUE(L::countOfTurns(NumberEntry::Read(QString::fromLatin1(text), turns).value, 4228)) << text;
    }
    EXPECT_FALSE(takes(turns, "-403.013"));
    EXPECT_FALSE(takes(turns, "3565.109"));
    const NumberEntry::Rule degrees = L::partTurnRule(false, true, 4228);
    EXPECT_TRUE(takes(degrees, "90"));
    EXPECT_FALSE(takes(degrees, "1283439.2"));
    EXPECT_FALSE(takes(L::partTurnRule(false, true, std::nullopt), "abc"));
}

// The span's count stays within the span box's range, and every count so written reads back
// (as the box shows it, three decimals) as a text the box takes and that writes the same count.
TEST(ConfigureLimits, ASpanWritesACountThatReadsBackAsASpanTheBoxTakes) {
    const struct {
        double turns;
        std::int64_t count;
    } cases[] = {
        {2.5, kLimitsBase + 120},
        {9999.99, kLimitsBase + 479999},  // 479999.52 counts: the nearer, 480000, is past the end
        {12345, kLimitsBase + 479999},
        {100.01, kLimitsBase + 4800},     // 4800.48 counts
        {9999.979, kLimitsBase + 479999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turns);
        EXPECT_EQ(L::spanCount(c.turns), c.count);
        EXPECT_EQ(L::countOfTurns(L::spanTurns(c.turns), 48), c.count) << "what the settings pack";
    }
    for (std::int64_t counts = 120; counts <= 479999; counts += 997) {
        for (const std::int64_t n : {counts, std::int64_t(479999)}) {
            const QString shown = QString::number(L::turnsOfCount(kLimitsBase + n, 48), 'f', 3);
            const NumberEntry::Reading again = NumberEntry::Read(shown, L::spanRule());
            ASSERT_TRUE(again) << again.refusal.toStdString();
            EXPECT_EQ(L::spanCount(again.value), kLimitsBase + n) << shown.toStdString();
        }
    }
    // The settings' travel box on a multi-turn actuator is the span box, with its range.
    EXPECT_EQ(NumberEntry::Read(QStringLiteral("abc"), L::travelRule(false, false, 48)).refusal,
              QStringLiteral("Number of Turns: \"abc\" is not valid - enter a number from 2.50 to 9999.99."));
}

TEST(ConfigureLimits, SetLimitRules) {
    EXPECT_FALSE(L::openLimitAllowed(1704036));
    EXPECT_TRUE(L::openLimitAllowed(kLimitsBase + 101));

    const auto ok = L::closedLimit(kLimitsBase + 1200, kLimitsBase + 4800);
    EXPECT_EQ(ok.outcome, L::ClosedLimit::Ok);
    EXPECT_EQ(ok.openLimit, kLimitsBase + 3600);
    EXPECT_EQ(L::closedLimit(kLimitsBase + 4800 - 99, kLimitsBase + 4800).outcome, L::ClosedLimit::TooClose);
    EXPECT_EQ(L::closedLimit(kLimitsBase + 4800 - 100, kLimitsBase + 4800).outcome, L::ClosedLimit::Ok);
    // Counts far apart: the moved open limit would need a 25th bit.
    EXPECT_EQ(L::closedLimit(0x000100, 0xFFFF00).outcome, L::ClosedLimit::TooLarge);

    EXPECT_EQ(L::wholeDegrees(0.25), 90);
    EXPECT_EQ(L::wholeDegrees(0.5 / 360), 0);  // half a degree to the even number
    EXPECT_FALSE(L::wholeDegrees(100).has_value());
}

}  // namespace
