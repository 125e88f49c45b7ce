#pragma once
#include <QString>
#include <cstdint>

#include "app/common/NumberEntry.h"

// A fresh set of offsets and scales computed from the torque transducer's bar code and the
// actuator's rated wormshaft thrust, with the normalisation and gain the user typed. Needs no
// actuator: the user writes the result to the actuator or a file afterwards. The thrust,
// normalisation and gain come in as numbers their boxes' rules took (ThrustRule and the
// calibration rules), so a box that holds anything else is refused by name before this runs.
//
// The bar code (characters counted from 1): 8-9 the calibration load code, 11-12 the output at
// zero load and 13-15 the output at the calibration load, in hundredths of a volt. The gain box
// value g multiplies the voltage directly: 1 gives 1023 counts for 5 V.
namespace BarCodeCalibration {

struct Inputs {
    QString barCode;
    float thrust = 0;               // T, lbf
    std::uint8_t normalisation = 0;  // N
    std::uint8_t gain = 0;           // g
};

// The rated wormshaft thrust box: a number of lbf above zero (at zero or below the rated and
// zero-load counts meet or cross, and no scale follows).
NumberEntry::Rule ThrustRule();

struct Outcome {
    enum class Kind { Done, BadBarCode, Error };
    Kind kind = Kind::Error;
    int error = 0;  // run-time error number when kind is Error (a count or scale out of range)

    // The result: both offsets take OffsetAdc, both scales Scale.
    std::int16_t offsetAdc = 0;
    std::int16_t ratedAdc = 0;
    std::uint8_t scale = 0;
    std::uint8_t normalisation = 0;
    std::uint8_t gain = 0;

    // What the error message shows; 0 where not computed yet.
    float zeroVolts = 0;  // V0
    float calVolts = 0;   // Vc
    float calLoad = 0;    // L, lbf
    float thrust = 0;     // T, lbf
};

// The calibration load in lbf of a load code, or 0 for a code not in the table.
int CalibrationLoad(int code);

Outcome Calculate(const Inputs& inputs);

// The four lines of the message that reports a calculation error.
QString ErrorText(const Outcome& outcome);

}  // namespace BarCodeCalibration
