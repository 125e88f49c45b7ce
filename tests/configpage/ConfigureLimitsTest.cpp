// The limits arithmetic: counts and turns, entries, the span clamp and the two Set Limit rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/pages/configuration/ConfigureLimits.h"

namespace {

namespace L = ConfigureLimits;
constexpr std::int64_t kBase = 0x1A0000;

TEST(ConfigureLimits, TurnsBecomeCountsAboveTheBase) {
    const struct {
        double turns;
        double perTurn;
        std::optional<std::int64_t> count;
    } cases[] = {
        {2.5, 48, kBase + 120},
        {9999.99, 48, kBase + 480000},  // 479999.52 rounds to the nearest
        {0.25, 4228, kBase + 1057},
        {1, 3999, kBase + 3999},
        {-1, 48, kBase - 48},
        {0.5 / 48, 48, kBase + 0},      // half a count goes to the even number
        {1.5 / 48, 48, kBase + 2},
        {-40000, 48, kBase - 1920000},  // 0x1A0000 - 1920000 is below 0: never written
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
    EXPECT_DOUBLE_EQ(L::turnsOfCount(kBase + 1057, 4228), 0.25);
    EXPECT_DOUBLE_EQ(L::turnsOfCount(kBase + 3999, 3999), 1.0);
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
    EXPECT_EQ(L::entryValue(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(L::entryValue(QStringLiteral(" 1 2.5 turns")), 12.5);
    EXPECT_EQ(L::entryValue(QStringLiteral("abc")), 0);
    const struct {
        const char* entry;
        double value;
        const char* shown;
    } spans[] = {
        {"1", 2.5, "2.5"}, {"abc", 2.5, "2.5"}, {"2.5", 2.5, ""}, {"12,5", 12.5, ""},
        {"9999.99", 9999.99, ""}, {"12345", 9999.99, "9999.99"}, {"1e400", 9999.99, "9999.99"},
    };
    for (const auto& c : spans) {
        const L::Clamped clamped = L::clampSpan(QString::fromLatin1(c.entry));
        EXPECT_EQ(clamped.value, c.value) << c.entry;
        EXPECT_EQ(clamped.shown, QLatin1String(c.shown)) << c.entry;
    }
    EXPECT_TRUE(L::positionEntryAccepted(-9999.99));
    EXPECT_TRUE(L::positionEntryAccepted(9999.99));
    EXPECT_FALSE(L::positionEntryAccepted(-9999.991));
    EXPECT_FALSE(L::positionEntryAccepted(std::numeric_limits<double>::infinity()));
}

TEST(ConfigureLimits, SetLimitRules) {
    EXPECT_FALSE(L::openLimitAllowed(1704036));
    EXPECT_TRUE(L::openLimitAllowed(kBase + 101));

    const auto ok = L::closedLimit(kBase + 1200, kBase + 4800);
    EXPECT_EQ(ok.outcome, L::ClosedLimit::Ok);
    EXPECT_EQ(ok.openLimit, kBase + 3600);
    EXPECT_EQ(L::closedLimit(kBase + 4800 - 99, kBase + 4800).outcome, L::ClosedLimit::TooClose);
    EXPECT_EQ(L::closedLimit(kBase + 4800 - 100, kBase + 4800).outcome, L::ClosedLimit::Ok);
    // Counts far apart: the moved open limit would need a 25th bit.
    EXPECT_EQ(L::closedLimit(0x000100, 0xFFFF00).outcome, L::ClosedLimit::TooLarge);

    EXPECT_EQ(L::wholeDegrees(0.25), 90);
    EXPECT_EQ(L::wholeDegrees(0.5 / 360), 0);  // half a degree to the even number
    EXPECT_FALSE(L::wholeDegrees(100).has_value());
}

}  // namespace
