#pragma once
#include <QString>
#include <cstdint>
#include <optional>

#include "app/common/GetAndSaveSettings.h"
#include "app/common/NumberEntry.h"

// The arithmetic of the limits tabs: the actuator counts its position and its open limit from a
// base of 0x1A0000, at 48 counts a turn on a multi-turn actuator and at the part-turn drive's own
// counts a turn on a part-turn one.
namespace ConfigureLimits {

inline constexpr std::int64_t kCountBase = std::int64_t(GetAndSaveSettings::ClosedLimitCount);
inline constexpr std::int64_t kCountMax = 0xFFFFFF;  // a count has 24 bits
inline constexpr double kMultiTurnCountsPerTurn = GetAndSaveSettings::CountsPerTurn;
inline constexpr int kPositionAddress = 0;
inline constexpr int kOpenLimitAddress = 68;

// The setting the part-turn counts are converted with, as a refusal names it.
inline const QString kPartTurnTypeSetting = QStringLiteral("the ZRT type, which gives the counts of a turn,");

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

// The rules of the limits boxes. The multi-turn position is taken from -9999.99 to +9999.99
// turns and the span from 2.5 to 9999.99 turns. A part-turn box takes the turns or degrees whose
// count fits 24 bits at the drive's counts a turn; with no counts a turn known only the number
// itself is checked (the command then says the type is unknown).
NumberEntry::Rule positionRule();
NumberEntry::Rule spanRule();
NumberEntry::Rule partTurnRule(bool span, bool degrees, std::optional<double> countsPerTurn);
// The travel box the page's settings are collected from: the span box's own rule on a
// multi-turn actuator, txtZRTTurns' on a part-turn one.
NumberEntry::Rule travelRule(bool partTurn, bool degrees, double countsPerTurn);
// The multi-turn spans a 24-bit count can hold, as the page shows them (three decimals): a span
// read from the actuator may lie outside the span box's range (Set Limit Open makes spans from
// 2.1 turns), and goes back as it came.
NumberEntry::Rule shownSpanRule();

// The open-limit count of a multi-turn span the span rule took: the nearest count (halves to
// even), but never one past the ends of the range. At 48 counts a turn 9999.99 lies between two
// counts, and the nearer one, 480000, would read back as 10000.000, a span the box refuses; it
// gets 479999 (9999.979), the largest count in the range. Every count written this way reads
// back (three decimals) as a text that writes the same count again.
std::int64_t spanCount(double turns);
// The span that count stands for, in turns: what the settings collect, so that packing writes
// the same count as Set does.
double spanTurns(double turns);

// The span entry kept between 2.5 and 9999.99 turns when the box loses the focus: the value,
// and the text the box shows when the value was clamped (empty when it was not). A text that is
// no number is left as typed (Set refuses it).
struct Clamped {
    double value;
    QString shown;
};
std::optional<Clamped> clampSpan(const QString& text);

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
