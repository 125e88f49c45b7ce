// The sensor replacement calculation without a window: bar-code digits, the carried-over values,
// the range and normalisation notices, and the refusals with the step they happen in.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/pages/eeprom/SensorReplacement.h"

namespace {

using SensorReplacement::CalValues;
using SensorReplacement::SensorVolts;

SensorVolts volts(const char* digits) { return *SensorReplacement::VoltsFromBarcode(QString::fromLatin1(digits)); }

QStringList noticesOf(const SensorReplacement::Calculation& c) {
    QStringList out;
    for (const auto& n : c.notices) out << n.title + QStringLiteral(": ") + n.text;
    return out;
}

TEST(SensorBarcodes, FiveDigitsGiveTheTwoVoltages) {
    const auto v = SensorReplacement::VoltsFromBarcode(QStringLiteral("30250"));
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->zero, 0.30);
    EXPECT_DOUBLE_EQ(v->cal, 2.50);
    for (const char* bad : {"", "3025", "302500", "3025a", " 3025", "30.25"})
        EXPECT_FALSE(SensorReplacement::VoltsFromBarcode(QString::fromLatin1(bad))) << bad;
}

TEST(SensorCalculation, WorkedExamples) {
    const struct {
        const char* name;
        TorqueCalibration present;
        const char* oldCode;
        const char* newCode;
        TorqueCalibration result;
        QStringList notices;
    } cases[] = {
        // Full scale 51200 / 114 + 123 = 572.1 counts at gain code 1 = 1.397 V, 49.7 % of the old
        // span; on the new span 1.322 V, so gain multiplier 3 (code 2) keeps it below 4.5 V:
        // 812.1 counts full scale, 153.8 offset, scale 51200 / 658.4 = 77.8.
        {"new transducer, range changes", {123, 114, 114, 9, 1, 123}, "30250", "25240", {154, 78, 78, 9, 2, 154},
         {QStringLiteral("Range Changed!: Warning: Range is now 2 , previously was 1")}},
        // Different values each way, gain stays 1: no notice.
        {"each direction apart", {200, 114, 90, 9, 1, 123}, "30250", "25240", {178, 117, 92, 9, 1, 103}, {}},
        // The same transducer at an unchanged gain code: the offsets come back as read.
        {"identical bar codes", {184, 76, 76, 9, 2, 184}, "30250", "30250", {184, 76, 76, 9, 2, 184}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto calc = SensorReplacement::PerformCalculations(SensorReplacement::CalValuesOf(c.present),
                                                                 volts(c.oldCode), volts(c.newCode));
        ASSERT_TRUE(calc.ok) << calc.line;
        EXPECT_EQ(calc.line, 31);
        EXPECT_EQ(SensorReplacement::CalibrationFrom(calc.values), c.result);
        EXPECT_EQ(noticesOf(calc), c.notices);
    }
}

TEST(SensorCalculation, FailuresNameTheirStep) {
    const struct {
        const char* name;
        TorqueCalibration present;
        const char* oldCode;
        const char* newCode;
        int line;
        QStringList notices;
    } cases[] = {
        {"zero clockwise scale read from the actuator", {123, 114, 0, 9, 1, 123}, "30250", "25240", 1, {}},
        {"zero anticlockwise scale", {123, 0, 114, 9, 1, 123}, "30250", "25240", 7, {}},
        {"old bar code with equal voltages", {123, 114, 114, 9, 1, 123}, "30030", "25240", 3, {}},
        {"new bar code with equal voltages: no span to scale", {123, 114, 114, 9, 1, 123}, "30250", "25025", 26,
         {QStringLiteral("Range Changed!: Warning: Range is now 3 , previously was 1")}},
        // Scales of 125 x 10 even at N = 0.
        {"scales stay at 256 or above", {0, 10, 10, 0, 0, 0}, "00500", "00001", 30,
         {QStringLiteral("Range Changed!: Warning: Range is now 3 , previously was 0"),
          QStringLiteral("Normalisation Changed!: Warning: Normalisation is now -1 , previously was 0")}},
        // 255.3 is below 256 for the normalisation but does not fit a byte.
        {"scale between 255 and 256", {0, 3, 3, 0, 0, 0}, "00500", "00047", 30,
         {QStringLiteral("Range Changed!: Warning: Range is now 3 , previously was 0"),
          QStringLiteral("Normalisation Changed!: Warning: Normalisation is now 5 , previously was 0")}},
        // The new transducer's output falls with load: full scale below the offset.
        {"negative scale", {123, 114, 114, 9, 1, 123}, "30250", "30020", 30,
         {QStringLiteral("Range Changed!: Warning: Range is now 3 , previously was 1")}},
        // An offset of 0 counts lies below the old transducer's 0.30 V; on a new one that starts at
        // 0 V it maps to -70 counts, which 16 bits cannot hold.
        {"negative offset", {0, 100, 100, 9, 0, 0}, "30250", "00250", 30, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto calc = SensorReplacement::PerformCalculations(SensorReplacement::CalValuesOf(c.present),
                                                                 volts(c.oldCode), volts(c.newCode));
        EXPECT_FALSE(calc.ok);
        EXPECT_EQ(calc.line, c.line);
        EXPECT_EQ(noticesOf(calc), c.notices);
    }
    EXPECT_EQ(SensorReplacement::NumericErrorText(30), QStringLiteral("Numeric Error in PerformCalculations: Line30"));
}

}  // namespace
