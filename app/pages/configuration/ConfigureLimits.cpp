#include "app/pages/configuration/ConfigureLimits.h"

#include <cmath>

#include "app/common/UtilityFuncs.h"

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
    if (!std::isfinite(counts)) return std::nullopt;
    const double count = counts + double(kCountBase);
    if (count < 0 || count > double(kCountMax)) return std::nullopt;
    return std::int64_t(count);
}

double turnsOfCount(std::int64_t count, double countsPerTurn) { return double(count - kCountBase) / countsPerTurn; }

std::int64_t countOfBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    return std::int64_t(b0) | std::int64_t(b1) << 8 | std::int64_t(b2) << 16;
}

CountBytes bytesOfCount(std::int64_t count) {
    return {std::uint8_t(count & 0xFF), std::uint8_t((count >> 8) & 0xFF), std::uint8_t((count >> 16) & 0xFF)};
}

double entryValue(const QString& text) {
    QString plain = text;
    plain.replace(u',', u'.');
    plain.remove(u' ');
    return UtilityFuncs::LeadingNumber(plain);
}

Clamped clampSpan(const QString& text) {
    const double v = entryValue(text);
    if (!(v >= kMinimumSpan)) return {kMinimumSpan, QStringLiteral("2.5")};
    if (v > kMaximumSpan) return {kMaximumSpan, QStringLiteral("9999.99")};
    return {v, QString()};
}

bool positionEntryAccepted(double turns) { return turns >= -kPositionLimit && turns <= kPositionLimit; }

bool openLimitAllowed(std::int64_t position) { return position > kCountBase + kLimitGap; }

ClosedLimitResult closedLimit(std::int64_t position, std::int64_t openLimit) {
    if (position > openLimit - kLimitGap) return {ClosedLimit::TooClose};
    const std::int64_t moved = openLimit + kCountBase - position;
    if (moved > kCountMax) return {ClosedLimit::TooLarge, moved};
    return {ClosedLimit::Ok, moved};
}

std::optional<int> wholeDegrees(double turns) {
    const double d = std::nearbyint(turns * 360);
    if (!(d >= -32768 && d <= 32767)) return std::nullopt;
    return int(d);
}

}  // namespace ConfigureLimits
