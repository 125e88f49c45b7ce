/*
 * Converts between turns or degrees and 24-bit position counts, and decides which entries and
 * limit moves are accepted. The box rules and the conversions share one base and one rounding, so
 * a change to either must be made in both. Nothing is stored between calls. A value out of range
 * gives none in countOfTurns, is pulled to the nearest end in spanCount, and becomes an outcome in
 * closedLimit.
 */
#include "app/pages/configuration/ConfigureLimits.h"

#include <algorithm>
#include <cmath>

namespace ConfigureLimits {

namespace {
constexpr double kMinimumSpan = 2.5;
constexpr double kMaximumSpan = 9999.99;
constexpr double kPositionLimit = 9999.99;
constexpr std::int64_t kLimitGap = 100;
}  // namespace

std::optional<double> partTurnCountsPerTurn(int zrtType) {
    if (zrtType >= 0 && zrtType <= 2) return 4228;
    if (zrtType == 3 || zrtType == 4) return 3999;
    return std::nullopt;
}

std::optional<std::int64_t> countOfTurns(double turns, double countsPerTurn) {
    const double counts = std::nearbyint(turns * countsPerTurn);  // the default rounding: halves to even
    // Tested before the range, because a NaN passes both comparisons below and would reach the
    // integer cast. An ordinary value of 10 turns at 48 gives 480, so the count is 1703936 + 480 =
    // 1704416.
    if (!std::isfinite(counts)) return std::nullopt;
    const double count = counts + double(kCountBase);
    if (count < 0 || count > double(kCountMax)) return std::nullopt;
    return std::int64_t(count);
}

// Counts below the base give negative turns; countsPerTurn must not be zero.
double turnsOfCount(std::int64_t count, double countsPerTurn) { return double(count - kCountBase) / countsPerTurn; }

std::int64_t countOfBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    return std::int64_t(b0) | std::int64_t(b1) << 8 | std::int64_t(b2) << 16;
}

// Bits above the 24th are dropped silently, so the count has to be in range already. 1704416 is
// 0x1A01E0 and gives E0, 01, 1A.
CountBytes bytesOfCount(std::int64_t count) {
    return {std::uint8_t(count & 0xFF), std::uint8_t((count >> 8) & 0xFF), std::uint8_t((count >> 16) & 0xFF)};
}

NumberEntry::Rule positionRule() {
    return NumberEntry::DecimalRule(QStringLiteral("Current Position"), -kPositionLimit, kPositionLimit);
}

NumberEntry::Rule spanRule() {
    return NumberEntry::DecimalRule(QStringLiteral("Number of Turns"), kMinimumSpan, kMaximumSpan);
}

namespace {
// The turns (or degrees), to three decimals as the boxes show them, whose rounded counts fit
// 24 bits: a count read back and shown (the closed limit's base itself is -35498.667 turns at 48
// a turn) is always taken again.
NumberEntry::Rule countRule(const QString& box, bool degrees, double countsPerTurn) {
    const double unit = degrees ? 360 : 1;
    // The half count admits entries that still round onto the end count, and ceil and floor keep
    // the three-decimal bounds inside it. At 48 a turn the low bound is -35498.677, which rounds
    // to count 0; without the half it would be -35498.666 and refuse the shown -35498.667.
    const double low = std::ceil((-double(kCountBase) - 0.5) / countsPerTurn * unit * 1000) / 1000;
    const double high = std::floor((double(kCountMax - kCountBase) + 0.5) / countsPerTurn * unit * 1000) / 1000;
    return NumberEntry::DecimalRule(box, low, high, 3);
}
QString unitOf(bool degrees) { return degrees ? QStringLiteral(" (degrees)") : QStringLiteral(" (turns)"); }
}  // namespace

NumberEntry::Rule partTurnRule(bool span, bool degrees, std::optional<double> countsPerTurn) {
    const QString box = (span ? QStringLiteral("Degrees / Turns") : QStringLiteral("Current Position")) + unitOf(degrees);
    if (!countsPerTurn) return NumberEntry::DecimalRule(box, -1e9, 1e9);
    return countRule(box, degrees, *countsPerTurn);
}

NumberEntry::Rule travelRule(bool partTurn, bool degrees, double countsPerTurn) {
    if (!partTurn) return spanRule();
    return countRule(QStringLiteral("Degrees / Turns") + unitOf(degrees), degrees, countsPerTurn);
}

NumberEntry::Rule shownSpanRule() { return countRule(spanRule().box, false, kMultiTurnCountsPerTurn); }

std::int64_t spanCount(double turns) {
    // The ends are rounded inward to whole counts, 120 and 479999, so clamping after the rounding
    // cannot leave the range.
    const double lowest = std::ceil(kMinimumSpan * kMultiTurnCountsPerTurn);
    const double highest = std::floor(kMaximumSpan * kMultiTurnCountsPerTurn);
    const double counts = std::clamp(std::nearbyint(turns * kMultiTurnCountsPerTurn), lowest, highest);
    return kCountBase + std::int64_t(counts);
}

double spanTurns(double turns) { return turnsOfCount(spanCount(turns), kMultiTurnCountsPerTurn); }

std::optional<Clamped> clampSpan(const QString& text) {
    const NumberEntry::Reading number =
        NumberEntry::Read(text, NumberEntry::DecimalRule(spanRule().box, -HUGE_VAL, HUGE_VAL));
    if (!number) return std::nullopt;
    if (number.value < kMinimumSpan) return Clamped{kMinimumSpan, QStringLiteral("2.5")};
    if (number.value > kMaximumSpan) return Clamped{kMaximumSpan, QStringLiteral("9999.99")};
    return Clamped{number.value, QString()};
}

bool openLimitAllowed(std::int64_t position) { return position > kCountBase + kLimitGap; }

ClosedLimitResult closedLimit(std::int64_t position, std::int64_t openLimit) {
    // A gap of exactly 100 counts is accepted here, while openLimitAllowed refuses exactly 100.
    if (position > openLimit - kLimitGap) return {ClosedLimit::TooClose};
    // The distance from position to open limit is kept: 1713936 and 1704936 are 9000 apart, so the
    // new open limit is 1703936 + 9000 = 1712936.
    const std::int64_t moved = openLimit + kCountBase - position;
    if (moved > kCountMax) return {ClosedLimit::TooLarge, moved};
    return {ClosedLimit::Ok, moved};
}

std::optional<int> wholeDegrees(double turns) {
    const double d = std::nearbyint(turns * 360);
    // Written as a negated range so that a NaN is refused too. 91 turns give 32760 and fit; 91.1
    // give 32796 and do not.
    if (!(d >= -32768 && d <= 32767)) return std::nullopt;
    return int(d);
}

}  // namespace ConfigureLimits
