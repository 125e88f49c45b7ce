#pragma once
#include <QString>
#include <cstdint>
#include <optional>

#include "app/common/GetAndSaveSettings.h"

// The arithmetic of the limits tabs: the actuator counts its position and its open limit from a
// base of 0x1A0000, at 48 counts a turn on a multi-turn actuator and at the part-turn drive's own
// counts a turn on a part-turn one.
namespace ConfigureLimits {

inline constexpr std::int64_t kCountBase = std::int64_t(GetAndSaveSettings::ClosedLimitCount);
inline constexpr std::int64_t kCountMax = 0xFFFFFF;  // a count has 24 bits
inline constexpr double kMultiTurnCountsPerTurn = GetAndSaveSettings::CountsPerTurn;
inline constexpr int kPositionAddress = 0;
inline constexpr int kOpenLimitAddress = 68;

// Counts a turn of the part-turn drive of a size index: 4228 for 0..2, 3999 for 3 and 4, none
// for any other index.
std::optional<double> partTurnCountsPerTurn(int zrtType);

// The count of a number of turns: turns x counts a turn rounded to the nearest whole number
// (halves to even) above the base; none when it does not fit 24 bits.
std::optional<std::int64_t> countOfTurns(double turns, double countsPerTurn);
double turnsOfCount(std::int64_t count, double countsPerTurn);

// A count from its three bytes, low byte first, and back.
std::int64_t countOfBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);
struct CountBytes {
    std::uint8_t b0, b1, b2;
};
CountBytes bytesOfCount(std::int64_t count);

// An entry of a limits box as a number: "," reads as ".", spaces are ignored, the leading number
// is taken (0 when there is none). Infinite when too large for a double.
double entryValue(const QString& text);

// The span entry kept between 2.5 and 9999.99 turns: the value, and the text the box shows when
// the value was clamped (empty when it was not).
struct Clamped {
    double value;
    QString shown;
};
Clamped clampSpan(const QString& text);

// A multi-turn position entry is accepted from -9999.99 to +9999.99 turns.
bool positionEntryAccepted(double turns);

// Set Limit Open needs the present position more than 100 counts above the closed limit.
bool openLimitAllowed(std::int64_t position);

// Set Limit Closed: the present position becomes the closed limit and the span stays, so the open
// limit moves to o + base - p. Refused when the position is less than 100 counts below the open
// limit; TooLarge when the new open limit does not fit 24 bits.
enum class ClosedLimit { Ok, TooClose, TooLarge };
struct ClosedLimitResult {
    ClosedLimit outcome;
    std::int64_t openLimit = 0;
};
ClosedLimitResult closedLimit(std::int64_t position, std::int64_t openLimit);

// Whole degrees of a part-turn span: turns x 360 rounded (halves to even); none when it does not
// fit a 16-bit signed number.
std::optional<int> wholeDegrees(double turns);

}  // namespace ConfigureLimits
