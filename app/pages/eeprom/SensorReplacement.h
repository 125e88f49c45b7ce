#pragma once
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "app/pages/eeprom/TorqueCalibration.h"

// Carrying the torque calibration over to a new torque transducer without a test rig. The
// offsets and full-scale points are turned back into fractions of the old transducer's span,
// mapped onto the new transducer's span, and given the highest ADC gain and the highest
// normalisation that keep everything in range.
//
// An ADC count c at gain code k is c / (k + 1) x 5 / 1024 volts; volts v are
// (k + 1) x v x 1024 / 5 counts.
namespace SensorReplacement {

// A transducer's outputs from the last five digits of its bar code: the first two the output
// at zero load, the last three the output at the calibration load, in hundredths of a volt.
struct SensorVolts {
    double zero = 0;
    double cal = 0;
};
// None unless the text is exactly five digits.
std::optional<SensorVolts> VoltsFromBarcode(const QString& lastFiveDigits);

// The calibration values as the calculation works on them, indices 1 to 6: 1 AclOffset,
// 2 ClOffset, 3 AclScale, 4 ClScale, 5 Normalisation, 6 AdcGain (index 0 is not used).
using CalValues = std::array<double, 7>;
CalValues CalValuesOf(const TorqueCalibration& values);

// A message the calculation shows while it goes on (information icon).
struct Notice {
    QString title;
    QString text;
};

struct Calculation {
    bool ok = false;
    // The number of the step at which the calculation failed (see PerformCalculations).
    int line = 0;
    // "Range Changed!" and "Normalisation Changed!", in the order they arose.
    std::vector<Notice> notices;
    CalValues values{};
};

// The calculation in numbered steps; a failure reports the step it was in:
//  0-3   clockwise full-scale count -> volts -> fraction of the old span
//  4-6   clockwise offset, the same;    7-9 anticlockwise full scale;  10-12 anticlockwise offset
//  13-14 full-scale fractions -> volts on the new span
//  15-19 the gain: the highest multiplier 4..1 that keeps both full-scale outputs within 4.5 V
//  20-25 full-scale points and offsets -> counts at the new gain
//  26-29 the normalisation: the highest N 9..0 that keeps both scales below 256
//  30    values that cannot be stored are refused: scales and codes above 255, a scale below 0
//        (a full-scale point below its offset), an offset outside 0-65535
// Divisions by zero and overflows fail at the step they occur in.
Calculation PerformCalculations(const CalValues& present, const SensorVolts& oldSensor, const SensorVolts& newSensor);

// The values to write: offsets rounded to whole numbers (0-65535 after a good calculation), the other four to bytes (a half to the
// even neighbour). Only for a calculation that succeeded.
TorqueCalibration CalibrationFrom(const CalValues& values);

// The message of a failed calculation.
QString NumericErrorText(int line);

}  // namespace SensorReplacement
