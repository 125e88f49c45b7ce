/*
 * Recomputes a stored torque calibration for a new sensor from the zero and calibration voltages
 * of the old and the new one. PerformCalculations takes the stored counts back to volts, expresses
 * them as fractions of the old sensor's span, places the same fractions on the new sensor's span,
 * and then picks a gain and a normalisation to express them in. CalValuesOf supplies its input as
 * doubles and CalibrationFrom rounds an accepted result back to the stored integers. The work is
 * split into numbered steps, so that a failure can be reported by its number.
 */
#include "app/pages/eeprom/SensorReplacement.h"

#include <QLocale>
#include <cmath>

namespace SensorReplacement {
namespace {

// Positions in CalValues, counted from 1; CalValuesOf fills slot 0 with a 0 and must list the
// fields in this order.
enum Index { kAclOffset = 1, kClOffset = 2, kAclScale = 3, kClScale = 4, kNormalisation = 5, kGain = 6 };

constexpr double kMaxFullScaleVolts = 4.5;
constexpr int kHighestGainMultiplier = 4;
constexpr int kHighestNormalisation = 9;
constexpr double kScaleLimit = 256;
constexpr double kByteMax = 255;
constexpr double kWordMax = 65535;

// The C locale keeps the decimal point the same whatever the user's regional settings.
QString shortest(double value) { return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest); }

// Digits only, as many as asked for.
std::optional<int> digits(const QString& text) {
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Counts the step in work and notices a division by zero or an overflow in it.
class Steps {
public:
    int line = 0;
    // Stays set once raised. A failing step still runs to its end, with 0 standing in for a
    // quotient with a zero divisor, and the later steps are skipped.
    bool failed = false;

    double divide(double a, double b) {
        if (b == 0) {
            failed = true;
            return 0;
        }
        return checked(a / b);
    }
    double checked(double value) {
        if (!std::isfinite(value)) failed = true;
        return value;
    }
};

}  // namespace

std::optional<SensorVolts> VoltsFromBarcode(const QString& text) {
    // The exact length keeps the two groups from overlapping and from being empty. "50300" gives
    // 0.50 V at zero and 3.00 V at calibration.
    if (text.size() != 5) return std::nullopt;
    const auto zero = digits(text.left(2));
    const auto cal = digits(text.right(3));
    if (!zero || !cal) return std::nullopt;
    return SensorVolts{*zero / 100.0, *cal / 100.0};
}

CalValues CalValuesOf(const TorqueCalibration& v) {
    return {0, double(v.AclOffset), double(v.ClOffset), double(v.AclScale), double(v.ClScale), double(v.Normalisation),
            double(v.AdcGain)};
}

Calculation PerformCalculations(const CalValues& present, const SensorVolts& oldSensor, const SensorVolts& newSensor) {
    Calculation c;
    c.values = present;
    CalValues& v = c.values;
    Steps s;
    // The stored gain code is one less than the multiplier, hence the + 1. As an example through
    // the three conversions, 512 counts at code 1 are 1.25 V; on an old sensor of 0.5 to 3.0 V
    // that is the fraction 0.3, and on a new one of 0.5 to 4.5 V it becomes 1.7 V.
    const auto toVolts = [&](double counts, double gainCode) { return s.checked(s.divide(counts, gainCode + 1) * 5 / 1024); };
    const auto oldFraction = [&](double volts) { return s.divide(volts - oldSensor.zero, oldSensor.cal - oldSensor.zero); };
    const auto newVolts = [&](double fraction) { return s.checked(newSensor.zero + (newSensor.cal - newSensor.zero) * fraction); };
    // Reads the gain at the moment of the call, so it must run only after the new gain code is in
    // place, while toVolts needs the old one.
    const auto toCounts = [&](double volts) { return s.checked((v[kGain] + 1) * volts * 1024 / 5); };
    // Each step: set the counter, run it, and stop at a failure.
    const auto step = [&](int line, auto&& work) {
        if (s.failed) return;
        s.line = line;
        work();
    };
    const auto failure = [&] {
        c.line = s.line;
        return c;
    };

    double b = 0, fcl = 0, ocl = 0, facl = 0, oacl = 0;
    step(0, [&] { b = s.checked(std::pow(2.0, v[kNormalisation]) * 100); });
    // Undoes the scale to find the full-scale count: normalisation 9, scale 200 and offset 102
    // give 51200 / 200 + 102 = 358. A stored scale of 0 fails here.
    step(1, [&] { fcl = s.checked(s.divide(b, v[kClScale]) + v[kClOffset]); });
    step(2, [&] { fcl = toVolts(fcl, v[kGain]); });
    step(3, [&] { fcl = oldFraction(fcl); });
    step(4, [&] { ocl = v[kClOffset]; });
    step(5, [&] { ocl = toVolts(ocl, v[kGain]); });
    step(6, [&] { ocl = oldFraction(ocl); });
    step(7, [&] { facl = s.checked(s.divide(b, v[kAclScale]) + v[kAclOffset]); });
    step(8, [&] { facl = toVolts(facl, v[kGain]); });
    step(9, [&] { facl = oldFraction(facl); });
    step(10, [&] { oacl = v[kAclOffset]; });
    step(11, [&] { oacl = toVolts(oacl, v[kGain]); });
    step(12, [&] { oacl = oldFraction(oacl); });
    step(13, [&] { fcl = newVolts(fcl); });
    step(14, [&] { facl = newVolts(facl); });
    // The gain search below does not run through step, so a failure has to be caught first. Up to
    // here the values are still the present ones.
    if (s.failed) return failure();

    // The highest gain multiplier that keeps both full-scale outputs within range; 1 is taken
    // without a test.
    s.line = 15;
    // With full-scale outputs of 1.7 V and 1.2 V, 4 gives 6.8 V and 3 gives 5.1 V, both too high;
    // 2 gives 3.4 V and is taken, as gain code 1.
    int g = kHighestGainMultiplier;
    s.line = 16;
    while (!(g * fcl <= kMaxFullScaleVolts && g * facl <= kMaxFullScaleVolts)) {
        --g;
        if (g == 1) break;
    }
    s.line = 17;
    const int gainCode = g - 1;
    s.line = 18;
    // Compared before the old code is overwritten, as the notice quotes both. A notice stays in
    // the result even if a later step fails.
    if (gainCode != v[kGain])
        c.notices.push_back({QStringLiteral("Range Changed!"), QStringLiteral("Warning: Range is now ") +
                                                                 shortest(gainCode) +
                                                                 QStringLiteral(" , previously was ") +
                                                                 shortest(v[kGain])});
    s.line = 19;
    v[kGain] = gainCode;

    step(20, [&] { fcl = toCounts(fcl); });
    step(21, [&] { facl = toCounts(facl); });
    step(22, [&] { ocl = newVolts(ocl); });
    step(23, [&] { oacl = newVolts(oacl); });
    step(24, [&] { ocl = toCounts(ocl); });
    step(25, [&] { oacl = toCounts(oacl); });

    // The highest normalisation that keeps both scales below 256; -1 when none does, with the
    // scales of 0.
    double scl = 0, sacl = 0;
    // A span of 150 counts gives 341.3 at normalisation 9, which is too large, and 170.7 at 8,
    // which is taken. Equal full-scale and offset counts fail the division and end the search.
    int n = kHighestNormalisation;
    step(26, [&] {
        for (; n >= 0; --n) {
            const double top = std::ldexp(100.0, n);
            scl = s.divide(top, fcl - ocl);
            sacl = s.divide(top, facl - oacl);
            if (s.failed || (scl < kScaleLimit && sacl < kScaleLimit)) break;
        }
    });
    // The new gain is already in the values here, beside the old offsets and scales, so a failed
    // result is not a usable calibration.
    if (s.failed) return failure();

    s.line = 27;
    if (n != v[kNormalisation])
        c.notices.push_back({QStringLiteral("Normalisation Changed!"),
                             QStringLiteral("Warning: Normalisation is now ") + shortest(n) +
                                 QStringLiteral(" , previously was ") + shortest(v[kNormalisation])});
    s.line = 28;
    // A value of -1 cannot pass the check below: it means that a scale was still 256 or more at
    // normalisation 0.
    v[kNormalisation] = n;
    s.line = 29;
    v[kAclOffset] = oacl;
    v[kClOffset] = ocl;
    v[kAclScale] = sacl;
    v[kClScale] = scl;

    // A byte holds 0-255: a scale above 255 cannot be stored, nor can a negative one (a new
    // full-scale point below its offset). An offset is stored in 16 bits: one that rounds below
    // 0 or above 65535 would be written as another number.
    s.line = 30;
    // Rounds as CalibrationFrom does, so the number tested is the number stored: 65535.4 passes as
    // 65535, while 65535.6 does not.
    const auto storableOffset = [](double offset) {
        const double whole = std::nearbyint(offset);
        return whole >= 0 && whole <= kWordMax;
    };
    const bool fits = v[kAclScale] <= kByteMax && v[kClScale] <= kByteMax && v[kNormalisation] <= kByteMax &&
                      v[kGain] <= kByteMax && v[kAclScale] >= 0 && v[kClScale] >= 0 && storableOffset(oacl) &&
                      storableOffset(ocl);
    c.line = s.line;
    // A refused result keeps step number 30; an accepted one carries 31.
    if (!fits) return c;
    c.line = 31;
    c.ok = true;
    return c;
}

// Only for values PerformCalculations accepted: converting a double outside the range of the byte
// type is undefined in C++.
TorqueCalibration CalibrationFrom(const CalValues& v) {
    const auto byte = [](double x) { return std::uint8_t(std::nearbyint(x)); };
    TorqueCalibration t;
    t.AclOffset = std::int32_t(std::nearbyint(v[kAclOffset]));
    t.ClOffset = std::int32_t(std::nearbyint(v[kClOffset]));
    t.AclScale = byte(v[kAclScale]);
    t.ClScale = byte(v[kClScale]);
    t.Normalisation = byte(v[kNormalisation]);
    t.AdcGain = byte(v[kGain]);
    return t;
}

QString NumericErrorText(int line) {
    return QStringLiteral("Numeric Error in PerformCalculations: Line") + QString::number(line);
}

}  // namespace SensorReplacement
