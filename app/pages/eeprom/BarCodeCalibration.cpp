/*
 * Reads three digit groups from the bar code and turns them, with the thrust, normalisation and
 * gain passed in, into two ADC counts and a one-byte scale. Calculate does this in one pass:
 * digits to volts, range checks, volts to counts, counts to scale. Values go into the Outcome as
 * they become known, so that ErrorText can show how far a stopped calculation came.
 */
#include "app/pages/eeprom/BarCodeCalibration.h"

#include <cmath>
#include <limits>
#include <optional>

#include "app/pages/eeprom/TorqueCalibration.h"

namespace BarCodeCalibration {
namespace {

struct LoadEntry {
    int code;
    int lbf;
};
// A load of 0 is the not-found answer of CalibrationLoad, so no entry may carry it.
constexpr LoadEntry kLoads[] = {{63, 700}, {64, 1800}, {65, 2000}, {66, 3700}, {71, 7500}};

constexpr int kMaxZeroHundredths = 60;  // 0.6 V
constexpr int kMaxCalHundredths = 500;  // 5 V
constexpr float kCountsPer5Volts = 1023.0f;
constexpr int kMaxThrustLbf = 99999;

// Characters from..from + count - 1 (from counted from 1) as a whole number of digits only;
// none when the code is too short there or holds anything but digits.
std::optional<int> digitsAt(const QString& barCode, int from, int count) {
    const QString part = barCode.mid(from - 1, count);
    if (part.isEmpty()) return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// An ADC count rounded to the nearest (a half to the even one); none outside 16 bits.
std::optional<std::int16_t> adcCount(float counts) {
    const double whole = std::nearbyint(double(counts));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(whole >= std::numeric_limits<std::int16_t>::min() && whole <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return std::int16_t(whole);
}

float volts(std::uint8_t gain, float v) { return float(gain) * v * kCountsPer5Volts / 5.0f; }

}  // namespace

NumberEntry::Rule ThrustRule() {
    return NumberEntry::DecimalRule(QStringLiteral("Rated Wormshaft Thrust"), 1, kMaxThrustLbf, 0);
}

int CalibrationLoad(int code) {
    for (const LoadEntry& e : kLoads)
        if (e.code == code) return e.lbf;
    return 0;
}

Outcome Calculate(const Inputs& in) {
    Outcome out;
    const auto fail = [&out](int error) {
        out.kind = Outcome::Kind::Error;
        out.error = error;
        return out;
    };

    const auto zero = digitsAt(in.barCode, 11, 2);
    if (!zero) return fail(TorqueCal::kTypeMismatch);
    out.zeroVolts = float(*zero) / 100.0f;
    const auto cal = digitsAt(in.barCode, 13, 3);
    if (!cal) return fail(TorqueCal::kTypeMismatch);
    out.calVolts = float(*cal) / 100.0f;
    const auto code = digitsAt(in.barCode, 8, 2);
    if (!code) return fail(TorqueCal::kTypeMismatch);
    // Set only after all three groups were read, so a type mismatch reports a rated load of 0.
    out.thrust = in.thrust;
    out.normalisation = in.normalisation;
    out.gain = in.gain;

    // The ranges are checked on the hundredths, so that 0.60 V itself passes.
    const int load = CalibrationLoad(*code);
    // An unknown load code stops here too, before its 0 could become the divisor below.
    if (*zero > kMaxZeroHundredths || *cal > kMaxCalHundredths || load == 0) {
        out.kind = Outcome::Kind::BadBarCode;
        return out;
    }
    out.calLoad = float(load);

    const auto offsetAdc = adcCount(volts(out.gain, out.zeroVolts));
    if (!offsetAdc) return fail(TorqueCal::kOverflow);
    out.offsetAdc = *offsetAdc;
    // A straight line through the two bar-code points, extended beyond the calibration load when
    // the thrust is larger. With 0.50 V, 3.00 V, 2000 lbf and a thrust of 1000 lbf this is 1.75 V;
    // at gain 1 the two counts are 102 and 358.
    const float ratedVolts = out.zeroVolts + (out.calVolts - out.zeroVolts) * (out.thrust / out.calLoad);
    const auto ratedAdc = adcCount(volts(out.gain, ratedVolts));
    if (!ratedAdc) return fail(TorqueCal::kOverflow);
    out.ratedAdc = *ratedAdc;

    const int span = out.ratedAdc - out.offsetAdc;
    // Both counts can round to the same number, for instance at gain 0 or with equal voltages.
    if (span == 0) return fail(TorqueCal::kDivisionByZero);
    // 100 times 2 to the power of the normalisation, over the span: a span of 256 at normalisation
    // 9 gives 200. A scale that rounds below 0, from a calibration voltage under the zero voltage,
    // is reported as an overflow.
    const double scale = std::nearbyint(std::ldexp(100.0, out.normalisation) / span);
    if (!(scale >= 0 && scale <= 255)) return fail(TorqueCal::kOverflow);
    out.scale = std::uint8_t(scale);
    out.kind = Outcome::Kind::Done;
    return out;
}

QString ErrorText(const Outcome& o) {
    const auto number = [](float v) { return QString::number(double(v), 'g', 7); };
    return QStringLiteral("Calculation Error: ") + QString::number(o.error) + QStringLiteral("\r\n") +
           QStringLiteral("Offset = ") + number(o.zeroVolts) + QStringLiteral("  Cal.Point = ") + number(o.calVolts) +
           QStringLiteral("\r\n") + QStringLiteral("Cal.Load = ") + number(o.calLoad) +
           QStringLiteral("  Rated Load = ") + number(o.thrust) + QStringLiteral("\r\n") +
           QStringLiteral("ADC Rated = ") + QString::number(o.ratedAdc) + QStringLiteral("  ADC Offset = ") +
           QString::number(o.offsetAdc);
}

}  // namespace BarCodeCalibration
