/*
 * Keeps the torque calibration in RAM and its EEPROM copy, and turns the simulated transducer's
 * load into a torque reading. The load becomes volts, the volts an ADC count at the gain code in
 * RAM, and the count a percentage through offset, scale and a power of two. Setting the
 * calibration ends by refreshing the live torque; code that writes the RAM bytes by other means
 * has to call TorqueCalibrationWritten itself.
 */
#include "sim/ActuatorTorqueCal.h"

#include <algorithm>
#include <cmath>

#include "sim/ActuatorModel.h"

namespace sim {
namespace {

constexpr int kClOffset = 15;
constexpr int kAclScale = 17;
constexpr int kClScale = 18;
constexpr int kNormalisation = 19;
constexpr int kGain = 26;
constexpr int kAclOffset = 31;
constexpr int kEepromCopy = 256;
constexpr std::uint8_t kGainBits = 0x03;

void put(ActuatorModel& model, int address, std::uint8_t value) {
    model.ram[std::size_t(address)] = value;
    model.eeprom[std::size_t(kEepromCopy + address)] = value;
}

}  // namespace

bool IsTorqueCalibrationAddress(int a) {
    return (a >= kClOffset && a <= kNormalisation) || a == kGain || a == kAclOffset || a == kAclOffset + 1;
}

TorqueCalibrationValues TorqueCalibrationOf(const ActuatorModel& model) {
    const auto& ram = model.ram;
    TorqueCalibrationValues v;
    v.clOffset = std::uint16_t(ram[kClOffset] | ram[kClOffset + 1] << 8);
    v.aclScale = ram[kAclScale];
    v.clScale = ram[kClScale];
    v.normalisation = ram[kNormalisation];
    v.gainCode = ram[kGain] & kGainBits;
    v.aclOffset = std::uint16_t(ram[kAclOffset] | ram[kAclOffset + 1] << 8);
    return v;
}

void SetTorqueCalibration(ActuatorModel& model, const TorqueCalibrationValues& v) {
    put(model, kClOffset, std::uint8_t(v.clOffset));
    put(model, kClOffset + 1, std::uint8_t(v.clOffset >> 8));
    put(model, kAclScale, v.aclScale);
    put(model, kClScale, v.clScale);
    put(model, kNormalisation, v.normalisation);
    // Merges the gain code into the RAM byte, so the settings in bits 2-7 survive and an oversized
    // code cannot spill into them.
    put(model, kGain, std::uint8_t((model.ram[kGain] & ~kGainBits) | (v.gainCode & kGainBits)));
    put(model, kAclOffset, std::uint8_t(v.aclOffset));
    put(model, kAclOffset + 1, std::uint8_t(v.aclOffset >> 8));
    TorqueCalibrationWritten(model);
}

int TransducerAdcCount(const ActuatorModel& model) {
    const TorqueTransducer& t = model.torqueTransducer;
    const double volts = t.zeroVolts + (t.calVolts - t.zeroVolts) * t.load;
    // At load 0.4 the default transducer gives 0.30 + 2.20 * 0.4 = 1.18 V; gain code 1 doubles it,
    // and 2 * 1.18 * 1024 / 5 rounds to 483.
    const double count = ((model.ram[kGain] & kGainBits) + 1) * volts * 1024 / 5;
    return int(std::clamp(std::lround(count), 0L, 0xFFFFL));
}

std::uint8_t CalibratedTorquePercent(const ActuatorModel& model) {
    const TorqueCalibrationValues v = TorqueCalibrationOf(model);
    // The negative exponent divides by 2^normalisation. With the demo values, (483 - 123) * 114 /
    // 512 rounds to 80. A count below the offset goes negative here and is clamped to 0.
    const double torque = std::ldexp(double(TransducerAdcCount(model) - v.clOffset) * v.clScale, -v.normalisation);
    return std::uint8_t(std::clamp(std::lround(torque), 0L, 255L));
}

void TorqueCalibrationWritten(ActuatorModel& model) { model.live.torquePercent = CalibratedTorquePercent(model); }

void FillDemoTorqueCalibration(ActuatorModel& model) {
    model.torqueTransducer = TorqueTransducer{};
    model.torqueTransducer.load = 0.4;
    // Set before SetTorqueCalibration, which keeps these bits and adds gain code 1, giving 0x0D.
    model.ram[kGain] = 0x0C;  // the byte's other settings
    // Gain code 1: 0.30 V reads 123 counts, 1.40 V (half the calibration load) 573; 450 counts
    // x 114 / 2^9 = 100 %.
    SetTorqueCalibration(model, {123, 114, 114, 9, 1, 123});
}

}  // namespace sim
