#pragma once
#include <QLocale>
#include <QString>

// The captions that the configuration page's controls keep in step with their values, and the
// small rules its handlers apply to values: torque and position words, interrupter times and
// effective speed, the partial-stroke ranges, the stroke diagram's bars and the part-turn
// travel in turns or degrees.
//
// Times in seconds and the effective speed are written in the general number format of the
// locale given (the page passes QLocale(), the default locale: the system's unless a test or
// the program set one): the locale's decimal separator, no group separators, no trailing zeros
// ("0.5", "63.75", "10"; "0,5" in a German locale).
namespace ConfigureCaptions {

// value & "%": relay levels, boost inhibit, part-turn speed ("40%").
QString percentCaption(int value);

// Torque bars: value & "%" below 100, fullText (text-table entry 185) at 100 or more.
inline constexpr int kFullTorqueText = 185;
QString torqueCaption(int value, const QString& fullText);

// --- Interrupter timer ---

// The start mode of the interrupter: optStartMode(0) "Start Close / Stop Open", or otherwise
// "Start Open / Stop Close".
enum class StartMode { StartCloseStopOpen, StartOpenStopClose };

// A start or stop position: "v %" for 0 < v < 100; at 0 "Off" (start close) or "Closed"
// (start open); at 100 "Open" (start close) or "Off" (start open).
QString positionCaption(int value, StartMode mode);

// The titles above the two position bars.
struct PositionTitles {
    QString closing;  // lblClosePosition
    QString opening;  // lblOpenPosition
};
PositionTitles positionTitles(StartMode mode);

// A number in the locale's general format (see above).
QString generalNumber(double value, const QLocale& locale = QLocale());

// The prescale counts quarter seconds; the on and off bars count prescale periods.
// prescale x count x 0.25 & " s".
QString secondsCaption(int prescale, int count, const QLocale& locale = QLocale());
// "On Time (" & p x 0.25 & " to " & p x 63.75 & " s)", and the same for "Off Time".
QString onTimeRangeCaption(int prescale, const QLocale& locale = QLocale());
QString offTimeRangeCaption(int prescale, const QLocale& locale = QLocale());

// The effective speed on x 100 / (on + off), rounded to one decimal with halves to the even
// digit, as text ("50", "33.3"). Both counts are at least 1 on the page.
QString effectiveSpeedText(int onCount, int offCount, const QLocale& locale = QLocale());
struct EffectiveSpeedCaptions {
    QString percentRated;  // lblPercentRated: t & " %"
    QString closingKey;    // lblStroke(3): "Closing - " & t & "% Rated Speed"
    QString openingKey;    // lblStroke(2): "Opening - " & t & "% Rated Speed"
};
EffectiveSpeedCaptions effectiveSpeedCaptions(int onCount, int offCount, const QLocale& locale = QLocale());

// The stroke diagram: the bars drawn against the two full bars shpPosit(0) (closing) and
// shpPosit(3) (opening), in twips, computed in single precision. Start close / stop open: each
// bar is the position's share of its full bar, flush with its bottom; start open / stop close:
// the remaining share, flush with its top.
struct BarTwips {
    float top = 0;
    float height = 0;
};
struct StrokeBars {
    BarTwips closing;  // shpPosit(1), against shpPosit(0), from the closing position c
    BarTwips opening;  // shpPosit(2), against shpPosit(3), from the opening position o
};
StrokeBars strokeBars(StartMode mode, int closingPosition, int openingPosition, BarTwips closingFull,
                      BarTwips openingFull);

// Where the diagram's four bars stand in their frame, in twips: shpPosit(0) the whole closing
// stroke, (1) its part at the reduced speed, (2) the opening stroke's part at the reduced speed,
// (3) the whole opening stroke. Bars (1) and (2) take their top and height from strokeBars.
struct DiagramBar {
    int left;
    int top;
    int width;
    int height;
};
inline constexpr DiagramBar kDiagramBars[4] = {
    {420, 600, 300, 1800}, {780, 600, 300, 1800}, {2520, 600, 300, 1800}, {2160, 600, 300, 1800}};

// --- Partial stroke ---

// The fault timeout settles on a multiple of 10: value / 10 rounded with halves to even, times
// 10 (15 and 25 give 20, 35 gives 40). For the bar's range 0..32760.
int faultTimeoutRounded(int value);

// The end position's range for a start option, and the end position moved into it: starting at
// CLOSED 3..100 (2 or less becomes 3), starting at OPEN 0..97 (above 97 becomes 97).
struct EndPositionRange {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};
EndPositionRange endPositionRange(bool startsOpen, int value);

// --- Part-turn travel ---

// A travel or position box converted for the unit chosen: a decimal comma reads as a point,
// "????" (nothing read yet) stays, any other text becomes its leading number (0 without one)
// times 360 (to degrees) or divided by 360 (to turns), written "0.000" with a decimal point as
// the page writes travel. A number too large to convert leaves the text as it was.
enum class TravelUnit { Turns, Degrees };
QString convertTravelText(const QString& text, TravelUnit to);

}  // namespace ConfigureCaptions
