/*
 * Turns configuration values into the texts, bar sizes and adjusted values that the page's
 * controls show. The functions keep no state between calls: each result depends on the arguments
 * and, where one is used, the locale. Times and the effective speed pass through generalNumber, so
 * they share one number format, while percentages and positions are plain integers. Travel text
 * takes another path: it is read by NumberEntry, scaled and written by ConfigureShow.
 */
#include "app/pages/configuration/ConfigureCaptions.h"

#include <cmath>

#include "app/common/NumberEntry.h"
#include "app/pages/configuration/ConfigureShow.h"

namespace ConfigureCaptions {

namespace {
constexpr int kFullTorque = 100;
constexpr double kQuarterSecond = 0.25;
// 255 * 0.25 gives 63.75 seconds for a prescale of 1.
constexpr double kLongestCount = 255 * kQuarterSecond;  // the on and off bars end at 255
constexpr double kDegreesPerTurn = 360;

// Both ends scale with the prescale: a prescale of 2 gives 0.5 to 127.5 s, for counts of 1 and
// 255.
QString timeRangeCaption(const char* name, int prescale, const QLocale& locale) {
    return QStringLiteral("%1 (%2 to %3 s)")
        .arg(QLatin1String(name), generalNumber(prescale * kQuarterSecond, locale),
             generalNumber(prescale * kLongestCount, locale));
}
}  // namespace

QString percentCaption(int value) { return QString::number(value) + QLatin1Char('%'); }

QString torqueCaption(int value, const QString& fullText) {
    return value >= kFullTorque ? fullText : percentCaption(value);
}

// Values beyond either end take the end's word, so a number is shown for 1 to 99 only.
QString positionCaption(int value, StartMode mode) {
    const bool startClose = mode == StartMode::StartCloseStopOpen;
    if (value <= 0) return startClose ? QStringLiteral("Off") : QStringLiteral("Closed");
    if (value >= 100) return startClose ? QStringLiteral("Open") : QStringLiteral("Off");
    return QString::number(value) + QStringLiteral(" %");
}

PositionTitles positionTitles(StartMode mode) {
    if (mode == StartMode::StartCloseStopOpen)
        return {QStringLiteral("Start Closing Position"), QStringLiteral("Stop Opening Position")};
    return {QStringLiteral("Stop Closing Position"), QStringLiteral("Start Opening Position")};
}

// The options are set on a copy, so the caller's locale keeps its own. Fifteen significant digits
// keep binary rounding noise out of the text.
QString generalNumber(double value, const QLocale& locale) {
    QLocale plain(locale);
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

QString secondsCaption(int prescale, int count, const QLocale& locale) {
    return generalNumber(prescale * count * kQuarterSecond, locale) + QStringLiteral(" s");
}

QString onTimeRangeCaption(int prescale, const QLocale& locale) {
    return timeRangeCaption("On Time", prescale, locale);
}

QString offTimeRangeCaption(int prescale, const QLocale& locale) {
    return timeRangeCaption("Off Time", prescale, locale);
}

QString effectiveSpeedText(int onCount, int offCount, const QLocale& locale) {
    // The factor 100.0 makes this a floating-point division; with integers the fraction would be
    // lost. Counts of 1 and 2 give 33.33..., which becomes 333 tenths and then 33.3. The sum of
    // the counts must not be zero.
    const double speed = onCount * 100.0 / (onCount + offCount);
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return generalNumber(std::nearbyint(speed * 10) / 10, locale);
}

EffectiveSpeedCaptions effectiveSpeedCaptions(int onCount, int offCount, const QLocale& locale) {
    const QString t = effectiveSpeedText(onCount, offCount, locale);
    return {t + QStringLiteral(" %"), QStringLiteral("Closing - ") + t + QStringLiteral("% Rated Speed"),
            QStringLiteral("Opening - ") + t + QStringLiteral("% Rated Speed")};
}

StrokeBars strokeBars(StartMode mode, int closingPosition, int openingPosition, BarTwips closingFull,
                      BarTwips openingFull) {
    const auto c = static_cast<float>(closingPosition);
    const auto o = static_cast<float>(openingPosition);
    StrokeBars bars;
    if (mode == StartMode::StartCloseStopOpen) {
        bars.closing.height = closingFull.height * c / 100.0f;
        // The top depends on the height just computed. With a full bar at top 600 and height 1800,
        // position 25 gives height 450 and top 1950, so the bottom stays at 2400.
        bars.closing.top = closingFull.top + closingFull.height - bars.closing.height;
        bars.opening.height = o * openingFull.height / 100.0f;
        bars.opening.top = openingFull.top + openingFull.height - bars.opening.height;
    } else {
        // The same full bar and position 25 give height 1350, with the top left at 600.
        bars.closing.height = (100.0f - c) * closingFull.height / 100.0f;
        bars.closing.top = closingFull.top;
        bars.opening.height = (100.0f - o) * openingFull.height / 100.0f;
        bars.opening.top = openingFull.top;
    }
    return bars;
}

int faultTimeoutRounded(int value) {
    int tens = value / 10;
    const int rest = value % 10;
    // A rest of 5 rounds up only from an odd ten, which makes the result an even ten.
    if (rest > 5 || (rest == 5 && tens % 2 == 1)) ++tens;
    return tens * 10;
}

EndPositionRange endPositionRange(bool startsOpen, int value) {
    // Only the end that the start option cuts off is enforced here; the other end of the range is
    // returned but not applied to value.
    if (startsOpen) return {0, 97, value > 97 ? 97 : value};
    return {3, 100, value <= 2 ? 3 : value};
}

QString convertTravelText(const QString& text, TravelUnit to) {
    // Only a number is converted: any other text (the unread "????" too) stays as it was, for
    // the Set commands to refuse, rather than turning into 0.
    const NumberEntry::Reading number =
        NumberEntry::Read(text, NumberEntry::DecimalRule(QString(), -HUGE_VAL, HUGE_VAL));
    if (!number) return text;
    const double converted =
        to == TravelUnit::Degrees ? number.value * kDegreesPerTurn : number.value / kDegreesPerTurn;
    // The reading rule sets no finite bounds, so multiplying a very large number by 360 can
    // overflow to infinity.
    if (!std::isfinite(converted)) return text;
    return ConfigureShow::threeDecimals(converted);
}

}  // namespace ConfigureCaptions
