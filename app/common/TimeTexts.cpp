#include "app/common/TimeTexts.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/DateText.h"
#include "platform/MsgBox.h"

namespace UtilityFuncs {
namespace {

constexpr double kSecondsPerTick = 0.244140625;  // the actuator clock runs at 4.096 Hz

// The error numbers the messages carry: an argument that leads out of the date range, and a
// number too large for a 32-bit whole number.
constexpr int kInvalidArgument = 5;
constexpr int kOverflow = 6;

// Dates are shown for years 100 to 9999 only, the range of the files' date type.
bool inDateRange(const QDateTime& t) { return t.isValid() && t.date().year() >= 100 && t.date().year() <= 9999; }

// base moved by a whole number of seconds; nothing when the result leaves the date range.
// Seconds beyond ten thousand years cannot land in range, and are refused before they could
// overflow the conversion to a whole number.
std::optional<QDateTime> addSeconds(const QDateTime& base, double seconds) {
    constexpr double kLimit = 10000.0 * 366 * 86400;
    if (!(std::fabs(seconds) < kLimit)) return std::nullopt;  // also refuses NaN
    const QDateTime t = base.addSecs(static_cast<qint64>(seconds));
    if (!inDateRange(t)) return std::nullopt;
    return t;
}

// A date outside the range: the message names the function, and the text is empty.
QString dateError(const char* function) {
    platform::MsgBox(QStringLiteral("Error in Function %1: %2").arg(QLatin1String(function)).arg(kInvalidArgument));
    return {};
}

// Fractions of a second are kept in single precision and shown as ".00" to ".99", rounded
// half away from zero. The fraction is below 1, so only 100 hundredths need care: then the
// whole second is counted up and the fraction written ".00", which names the same instant.
QString instantText(const QDateTime& wholeSecond, float fraction, const char* function) {
    // A float times 100 is exact in double, so the rounding sees the fraction's true value.
    int hundredths = static_cast<int>(std::round(double(fraction) * 100.0));
    std::optional<QDateTime> t = wholeSecond;
    if (hundredths >= 100) {
        hundredths = 0;
        t = addSeconds(wholeSecond, 1);
    }
    if (!t) return dateError(function);
    return platform::GeneralDateTimeText(*t) + QStringLiteral(".%1").arg(hundredths, 2, 10, QLatin1Char('0'));
}

// seconds as "hhh : mm : ss", rounded to whole seconds with halves going to the even neighbour.
QString durationText(double seconds, const char* function) {
    const bool negative = seconds < 0;
    const double whole = std::nearbyint(std::fabs(seconds));  // the default rounding mode: half to even
    if (!(whole <= double(std::numeric_limits<std::int32_t>::max()))) {  // also refuses NaN
        platform::MsgBox(QStringLiteral("Error %1 in Function %2").arg(kOverflow).arg(QLatin1String(function)));
        return {};
    }
    const auto s = static_cast<std::int32_t>(whole);
    const QString text = QStringLiteral("%1h : %2m : %3s")
                             .arg(s / 3600, 3, 10, QLatin1Char('0'))
                             .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(s % 60, 2, 10, QLatin1Char('0'));
    return negative ? QStringLiteral("-") + text : text;
}

}  // namespace

QString LaterTime(const QDateTime& base, double count) {
    if (count < 0) return QStringLiteral("Earlier");
    const double seconds = count / 4;
    const double whole = std::floor(seconds);
    const float frac = static_cast<float>(seconds - whole);
    const auto t = addSeconds(base, whole);
    if (!t) return dateError("LaterTime");
    return instantText(*t, frac, "LaterTime");
}

QString ModTime(const QDateTime& base, double ticks) {
    if (ticks < 0) return QStringLiteral("Later");
    const double seconds = ticks * kSecondsPerTick;
    const double whole = std::floor(seconds);
    const float frac = static_cast<float>(seconds - whole);
    if (frac == 0) {
        const auto t = addSeconds(base, -whole);
        if (!t) return dateError("ModTime");
        return instantText(*t, 0, "ModTime");
    }
    // Written as the whole second before the instant plus the hundredths after it:
    // 10.3 s before 12:00:00 is 11:59:49 and .70.
    const auto t = addSeconds(base, -(whole + 1));
    if (!t) return dateError("ModTime");
    return instantText(*t, 1.0f - frac, "ModTime");
}

QString DeltaTime(double t1, double t2) { return durationText((t2 - t1) * kSecondsPerTick, "DeltaTime"); }

QString NewDeltaTime(double t1, double t2) { return durationText(t2 - t1, "NewDeltaTime"); }

}  // namespace UtilityFuncs
