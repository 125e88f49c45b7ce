// The simulated actuator's torque calibration: its demo values, and its torque reading following a
// calibration written over the line.
#include <gtest/gtest.h>

#include "sim/ActuatorModel.h"
#include "sim/ActuatorTorqueCal.h"

namespace {

TEST(SimTorqueCalibration, DemoValuesReadEightyPercent) {
    sim::ActuatorModel model;
    sim::FillDemoTorqueCalibration(model);
    EXPECT_EQ(sim::TorqueCalibrationOf(model), (sim::TorqueCalibrationValues{123, 114, 114, 9, 1, 123}));
    EXPECT_EQ(model.ram[26], 0x0D);
    EXPECT_EQ(model.eeprom[282], 0x0D);
    EXPECT_EQ(model.eeprom[271], 123);
    // 1.18 V at gain code 1: 483 counts; (483 - 123) x 114 / 512 = 80.2.
    EXPECT_EQ(sim::TransducerAdcCount(model), 483);
    EXPECT_EQ(model.live.torquePercent, 80);
}

TEST(SimTorqueCalibration, WrittenValuesTakeEffectInTheTorqueReading) {
    sim::ActuatorModel model;
    sim::FillDemoTorqueCalibration(model);
    // A scale halved through a RAM write: the reading halves, protected EEPROM or not.
    model.ram[18] = 57;
    model.ramWritten(18);
    EXPECT_EQ(model.live.torquePercent, 40);
    EXPECT_EQ(model.eeprom[274], 114) << "the EEPROM copy changes only while unprotected";

    model.eepromProtected = false;
    model.ram[26] = 0x0C;  // gain code 0: half the counts
    model.ramWritten(26);
    EXPECT_EQ(sim::TransducerAdcCount(model), 242);
    EXPECT_EQ(model.live.torquePercent, 13);  // (242 - 123) x 57 / 512 = 13.2
    EXPECT_EQ(model.eeprom[282], 0x0C);

    model.live.torquePercent = 5;
    model.ram[40] = 1;  // not a calibration byte
    model.ramWritten(40);
    EXPECT_EQ(model.live.torquePercent, 5);
}

}  // namespace
