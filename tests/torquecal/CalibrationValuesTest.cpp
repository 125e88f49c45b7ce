// The calibration values without a window: the boxes' number conversions, the configuration
// image's bytes (the gain in bits 0-1 of 282 only), and the bar-code calculation.
#include <gtest/gtest.h>

#include "app/pages/eeprom/BarCodeCalibration.h"
#include "app/pages/eeprom/TorqueCalibration.h"

namespace {

using BarCodeCalibration::Outcome;
using TorqueCal::kDivisionByZero;
using TorqueCal::kOverflow;
using TorqueCal::kTypeMismatch;

TEST(CalibrationBoxes, TextsConvertToWholeNumbersOrGiveTheErrorNumber) {
    const struct {
        const char* text;
        std::int64_t value;
        int error;
    } cases[] = {
        {"0", 0, 0},          {"255", 255, 0},        {" 17 ", 17, 0},
        // A fraction is no whole number: it is refused, never rounded to one.
        {"2.5", 0, kTypeMismatch}, {"255.4", 0, kTypeMismatch}, {"256", 0, kOverflow},
        {"-1", 0, kOverflow}, {"99999999999999999999", 0, kOverflow}, {"", 0, kTypeMismatch},
        {"12a", 0, kTypeMismatch}, {"inf", 0, kTypeMismatch}, {"1e2", 0, kTypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TorqueCal::WholeNumber n = TorqueCal::ByteFromText(QString::fromLatin1(c.text));
        EXPECT_EQ(n.error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(n.value, c.value);
        }
    }
}

TEST(CalibrationBoxes, OffsetsAreWholeNumbersAndTheGainACodeUpTo3) {
    TorqueCal::CalibrationTexts texts{"65535", "12", "34", "9", "3", "0"};
    TorqueCal::ParsedCalibration parsed = TorqueCal::CalibrationFromTexts(texts);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed.values, (TorqueCalibration{65535, 12, 34, 9, 3, 0}));
    EXPECT_EQ(TorqueCal::LowByte(0x9012), 0x12);
    EXPECT_EQ(TorqueCal::HighByte(0x9012), 0x90);

    // An offset the two bytes cannot hold is refused, never cut to its low 16 bits (99999 would
    // have been written as 34463).
    for (const char* offset : {"65536", "99999", "70000"}) {
        texts.clOffset = QString::fromLatin1(offset);
        EXPECT_EQ(TorqueCal::CalibrationFromTexts(texts).error, kOverflow) << offset;
    }
    texts.clOffset = QStringLiteral("0");

    // A negative offset is refused: its bytes would make another number.
    texts.aclOffset = QStringLiteral("-5");
    EXPECT_EQ(TorqueCal::CalibrationFromTexts(texts).error, kOverflow);
    texts.aclOffset = QStringLiteral("0");

    // A gain code that two bits cannot hold is refused, not cut.
    texts.adcGain = QStringLiteral("4");
    EXPECT_EQ(TorqueCal::CalibrationFromTexts(texts).error, kOverflow);
    texts.adcGain = QStringLiteral("1");
    texts.clScale = QStringLiteral("x");
    EXPECT_EQ(TorqueCal::CalibrationFromTexts(texts).error, kTypeMismatch);
}

TEST(CalibrationImage, ValuesGoToTheirBytesAndTheGainKeepsBits2To7) {
    EEPromDatDefs::Image image{};
    image[282] = 0xFD;  // gain 1 and other settings in bits 2-7
    image[270] = 0x5A;
    image[276] = 0xA5;
    TorqueCal::CalibrationToImage({0x9012, 0x34, 0x56, 9, 2, 0xABCD}, image);

    EXPECT_EQ(image[271], 0x12);
    EXPECT_EQ(image[272], 0x90);
    EXPECT_EQ(image[273], 0x34);
    EXPECT_EQ(image[274], 0x56);
    EXPECT_EQ(image[275], 9);
    EXPECT_EQ(image[282], 0xFE) << "bits 2-7 as they were, the gain in bits 0-1";
    EXPECT_EQ(image[287], 0xCD);
    EXPECT_EQ(image[288], 0xAB);
    EXPECT_EQ(image[270], 0x5A);
    EXPECT_EQ(image[276], 0xA5);

    // Read back: ClOffset above 32767 stays positive, the gain is bits 0-1 only.
    EXPECT_EQ(TorqueCal::CalibrationFromImage(image), (TorqueCalibration{0x9012, 0x34, 0x56, 9, 2, 0xABCD}));
}

// --- The bar-code calculation ---

// Characters 8-9 the load code, 11-12 and 13-15 the voltages in hundredths.
BarCodeCalibration::Inputs inputs(const char* barCode, float thrust = 900, std::uint8_t normal = 9,
                                  std::uint8_t gain = 1) {
    return {QString::fromLatin1(barCode), thrust, normal, gain};
}

TEST(BarCodeCalculation, WorkedExample) {
    // Code 64: 1800 lbf. V0 = 0.30 V, Vc = 2.50 V; 900 lbf rated gives 1.40 V.
    // Offset 0.30 x 1023 / 5 = 61.38 -> 61; rated 1.40 x 1023 / 5 = 286.44 -> 286;
    // scale 2^9 x 100 / 225 = 227.56 -> 228.
    const Outcome o = BarCodeCalibration::Calculate(inputs("ABC123464-30250"));
    ASSERT_EQ(o.kind, Outcome::Kind::Done);
    EXPECT_EQ(o.offsetAdc, 61);
    EXPECT_EQ(o.ratedAdc, 286);
    EXPECT_EQ(o.scale, 228);
    EXPECT_EQ(o.normalisation, 9);
    EXPECT_EQ(o.gain, 1);
}

TEST(BarCodeCalculation, LoadTable) {
    const std::pair<int, int> table[] = {{63, 700}, {64, 1800}, {65, 2000}, {66, 3700}, {71, 7500}, {67, 0}, {70, 0}};
    for (auto [code, load] : table) EXPECT_EQ(BarCodeCalibration::CalibrationLoad(code), load) << code;
}

TEST(BarCodeCalculation, RefusedBarCodes) {
    const struct {
        const char* barCode;
        float thrust;
        Outcome::Kind kind;
    } cases[] = {
        {"ABC123464-60250", 900, Outcome::Kind::Done},        // V0 = 0.60 V is the limit and passes
        {"ABC123464-61250", 900, Outcome::Kind::BadBarCode},  // 0.61 V
        {"ABC123464-30500", 900, Outcome::Kind::Done},        // Vc = 5.00 V passes
        {"ABC123464-30501", 900, Outcome::Kind::BadBarCode},
        {"ABC123467-30250", 900, Outcome::Kind::BadBarCode},  // load code 67 is not in the table
        {"ABC123471-30250", 6000, Outcome::Kind::Done},       // 7500 lbf
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.barCode);
        EXPECT_EQ(BarCodeCalibration::Calculate(inputs(c.barCode, c.thrust, 8)).kind, c.kind);
    }
}

TEST(BarCodeCalculation, RunTimeErrorsAndTheirMessage) {
    const struct {
        const char* name;
        BarCodeCalibration::Inputs in;
        int error;
        const char* text;
    } cases[] = {
        {"gain 0: rated and offset counts equal", inputs("ABC123464-30250", 900, 9, 0), kDivisionByZero,
         "Calculation Error: 11\r\nOffset = 0.3  Cal.Point = 2.5\r\nCal.Load = 1800  Rated Load = 900\r\n"
         "ADC Rated = 0  ADC Offset = 0"},
        {"thrust too small to move the rated count", inputs("ABC123464-30250", 1), kOverflow,
         "Calculation Error: 6\r\nOffset = 0.3  Cal.Point = 2.5\r\nCal.Load = 1800  Rated Load = 1\r\n"
         "ADC Rated = 62  ADC Offset = 61"},
        {"scale above 255", inputs("ABC123464-30250", 900, 12), kOverflow,
         "Calculation Error: 6\r\nOffset = 0.3  Cal.Point = 2.5\r\nCal.Load = 1800  Rated Load = 900\r\n"
         "ADC Rated = 286  ADC Offset = 61"},
        {"ADC count beyond 16 bits", inputs("ABC123464-30250", 900, 9, 255), kOverflow, nullptr},
        {"bar code too short", inputs("ABC1234"), kTypeMismatch,
         "Calculation Error: 13\r\nOffset = 0  Cal.Point = 0\r\nCal.Load = 0  Rated Load = 0\r\n"
         "ADC Rated = 0  ADC Offset = 0"},
        {"letters where digits are read", inputs("ABC123464-3O250"), kTypeMismatch, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = BarCodeCalibration::Calculate(c.in);
        ASSERT_EQ(o.kind, Outcome::Kind::Error);
        EXPECT_EQ(o.error, c.error);
        if (c.text) {
            EXPECT_EQ(BarCodeCalibration::ErrorText(o), QString::fromLatin1(c.text));
        }
    }
}

}  // namespace
