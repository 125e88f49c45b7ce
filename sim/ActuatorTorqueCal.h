#pragma once
#include <cstdint>

namespace sim {

struct ActuatorModel;

// The torque transducer on the simulated actuator's wormshaft: its output in volts at zero load
// and at its calibration load, and the load it carries now.
struct TorqueTransducer {
    double zeroVolts = 0.30;
    double calVolts = 2.50;
    double load = 0.0;  // a fraction of the calibration load
};

// The actuator's torque calibration as it keeps it in user RAM: ClOffset 15-16, AclScale 17,
// ClScale 18, Normalisation 19, the ADC gain code in bits 0-1 of 26 (bits 2-7 of that byte are
// other settings), AclOffset 31-32; words low byte first. The EEPROM keeps a copy at 256 + the
// RAM address.
struct TorqueCalibrationValues {
    std::uint16_t clOffset = 0;
    std::uint8_t aclScale = 0;
    std::uint8_t clScale = 0;
    std::uint8_t normalisation = 0;
    std::uint8_t gainCode = 0;
    std::uint16_t aclOffset = 0;
    bool operator==(const TorqueCalibrationValues&) const = default;
};

// True for the RAM addresses that hold calibration values (15-19, 26, 31, 32).
bool IsTorqueCalibrationAddress(int ramAddress);

TorqueCalibrationValues TorqueCalibrationOf(const ActuatorModel& model);
// Sets the values in RAM and in the EEPROM copy; only bits 0-1 of byte 26 / 282 change.
void SetTorqueCalibration(ActuatorModel& model, const TorqueCalibrationValues& values);

// The transducer's ADC count at the gain code in RAM: (code + 1) x volts x 1024 / 5.
int TransducerAdcCount(const ActuatorModel& model);
// The torque the actuator reads from that count with its clockwise calibration:
// (count - offset) x scale / 2^normalisation, within 0-255.
std::uint8_t CalibratedTorquePercent(const ActuatorModel& model);

// What the actuator does when a calibration value is written: its torque reading (the live
// status's torque %) follows the new calibration at once.
void TorqueCalibrationWritten(ActuatorModel& model);

// A calibration that fits the default transducer with a rated thrust of half its calibration
// load, gain code 1, and byte 26 holding 0x0D; the transducer carries 40 % of its calibration
// load, which reads as 80 % torque.
void FillDemoTorqueCalibration(ActuatorModel& model);

}  // namespace sim
