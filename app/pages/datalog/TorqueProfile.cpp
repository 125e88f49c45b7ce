/*
 * Computes with a direction's five stored integers: their ranges and start values, the limit curve
 * they describe, the bytes they become for the actuator, and the flip and swap edits. The
 * functions keep no state; Flipped and Swapped change and return their own copy. Values are
 * expected to lie within ValueRange, which the encoding relies on and does not test.
 */
#include "app/pages/datalog/TorqueProfile.h"

#include <algorithm>

namespace TorqueProfile {

Range ValueRange(int index) {
    if (index == Minimum || index == Stall) return {0, 100};
    return {-128, 127};
}

bool InRange(int index, int value) {
    const Range r = ValueRange(index);
    return value >= r.low && value <= r.high;
}

int InitialValue(int index, bool opening) {
    if (index == Minimum) return 40;
    if (index == Stall) return opening ? 0 : 100;
    return 0;
}

Direction InitialDirection(bool opening) {
    Direction d;
    for (int i = 0; i < kValues; ++i) d[i] = InitialValue(i, opening);
    return d;
}

int SignedByte(std::uint8_t b) { return b >= 128 ? int(b) - 256 : int(b); }

double RealCoefficient(int index, int raw) {
    switch (index) {
    case Quadratic: return raw / 512.0;
    case Linear: return raw / 16.0;
    case Constant: return raw * 2.0;
    default: return raw;
    }
}

QString LevelText(int index, int raw) {
    if (index == Minimum || index == Stall) return QStringLiteral("%1%").arg(raw, 2, 10, QLatin1Char('0'));
    // Formatted with "." whatever the locale.
    return QString::number(RealCoefficient(index, raw), 'f', 2);
}

std::array<double, kBins> LimitCurveOf(const Direction& d) {
    const double a = RealCoefficient(Quadratic, d[Quadratic]);
    const double b = RealCoefficient(Linear, d[Linear]);
    const double c = RealCoefficient(Constant, d[Constant]);
    const double m = d[Minimum];
    std::array<double, kBins> curve{};
    // x runs from -50 to 49. With raw values 0, 16, 10 and minimum 40 the line is x + 20: bin 0
    // gives -30 and is raised to 40, bin 99 gives 69.
    for (int i = 0; i < kBins; ++i) {
        const double x = i - 50;
        double t = a * x * x + b * x + c;
        if (t < m) t = m;
        if (t > 100) t = 100;
        curve[std::size_t(i)] = t;
    }
    return curve;
}

ActuatorBytes EncodeForActuator(const Profile& p) {
    const auto low8 = [](int v) { return std::uint8_t(v & 0xFF); };
    ActuatorBytes out;
    out.coefficients = {low8(p.open[Quadratic]),  low8(p.open[Linear]),  low8(p.open[Constant]),  low8(p.open[Stall]),
                        low8(p.close[Quadratic]), low8(p.close[Linear]), low8(p.close[Constant]), low8(p.close[Stall])};
    // A minimum of at most 100 leaves the top bit free for the on flag: 40 is sent as 168 when the
    // profile is on.
    out.closeMinimum = low8(p.close[Minimum] + ((p.modeBits & kCloseOn) ? 128 : 0));
    out.openMinimum = low8(p.open[Minimum] + ((p.modeBits & kOpenOn) ? 128 : 0));
    return out;
}

Profile Flipped(Profile p) {
    // Only the linear term changes when x becomes -x. Flipping twice restores every value but
    // -128, which comes back as -127.
    for (Direction* d : {&p.open, &p.close}) (*d)[Linear] = (*d)[Linear] == -128 ? 127 : -(*d)[Linear];
    return p;
}

Profile Swapped(Profile p) {
    for (int i = Quadratic; i <= Minimum; ++i) std::swap(p.open[i], p.close[i]);
    return p;
}

}  // namespace TorqueProfile
