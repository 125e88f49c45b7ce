// The torque sensor replacement window against the simulated actuator in memory: typing in the
// bar-code boxes, the worked replacement with its exact writes, and every way it ends without
// writing.
#include <memory>

#include "app/pages/eeprom/frmNewTorqueCal.h"
#include "tests/torquecal/CalibrationFixture.h"

namespace {

// In the "title: text" form of takeMessages(), as the last message of each run here that ends
// without success.
const QString kNotCompleted = QStringLiteral("Torque Sensor NOT calibrated!: Torque Sensor Calibration was NOT completed!");

class NewTorqueCalWindow : public CalibrationFixture {
protected:
    void SetUp() override {
        CalibrationFixture::SetUp();
        // Made only after the base SetUp, so the window starts with the simulated link, the locale
        // and the texts already set.
        window = std::make_unique<frmNewTorqueCal>();
        window->show();
    }
    void TearDown() override {
        // The window goes first, while the link and the beep hook it may use still exist.
        window.reset();
        CalibrationFixture::TearDown();
    }
    // Sets the texts directly instead of typing them, so a test can enter codes the key handling
    // would refuse, such as "25 40".
    void calibrate(const char* oldCode, const char* newCode) {
        window->txtOldBarcode->setText(QString::fromLatin1(oldCode));
        window->txtNewBarcode->setText(QString::fromLatin1(newCode));
        click(window->cmdCalibrate);
    }
    // True only if all four controls are enabled; checked after a run, it shows that the window
    // can be used again, whether the run succeeded or failed.
    bool controlsEnabled() const {
        return window->cmdCalibrate->isEnabled() && window->cmdExit->isEnabled() && window->txtOldBarcode->isEnabled() &&
               window->txtNewBarcode->isEnabled();
    }

    std::unique_ptr<frmNewTorqueCal> window;
};

TEST_F(NewTorqueCalWindow, BarcodeBoxesTakeFiveDigitsAndBackspace) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Torque Sensor Calibration"));
    // The letter and the point are each dropped with a beep, which gives the count of 2; the five
    // digits around them stay in order.
    QTest::keyClicks(window->txtOldBarcode, QStringLiteral("12a3.45"));
    EXPECT_EQ(window->txtOldBarcode->text(), QStringLiteral("12345"));
    EXPECT_EQ(beeps, 2);
    QTest::keyClick(window->txtOldBarcode, Qt::Key_6);
    EXPECT_EQ(window->txtOldBarcode->text(), QStringLiteral("12345")) << "a sixth digit is refused";
    EXPECT_EQ(beeps, 3);
    QTest::keyClick(window->txtOldBarcode, Qt::Key_Backspace);
    EXPECT_EQ(window->txtOldBarcode->text(), QStringLiteral("1234"));
    QTest::keyClick(window->txtOldBarcode, Qt::Key_Left);  // moving the cursor types nothing
    EXPECT_EQ(beeps, 3);
    QTest::keyClicks(window->txtNewBarcode, QStringLiteral("9 8"));
    EXPECT_EQ(window->txtNewBarcode->text(), QStringLiteral("98"));
    EXPECT_EQ(beeps, 4);
}

TEST_F(NewTorqueCalWindow, WorkedReplacementWritesTheCarriedOverValues) {
    // Offset 123 at gain code 1 (multiplier 2) is 123 / 409.2 = 0.3006 V. Carried from the old
    // 0.30-2.50 V span to the new 0.25-2.40 V span it is 0.2506 V, and at code 2 (multiplier 3)
    // 0.2506 x 613.8 = 153.8, so 154 or 0x9A.
    calibrate("30250", "25240");
    // The order matters as much as the bytes: RAM 26 is read once more before the first write, and
    // all writes lie between requests 10 and 11. The B0 requests carry three bytes each and
    // overlap at RAM 17, which gets 78 both times; the C0 requests carry one byte each, so the
    // second offset needs two of them.
    EXPECT_EQ(link.takeRequests(), (kCalibrationReads + QStringList{
                                                       "A0 1A 00 00 00",
                                                       "10 00 00 00 00",
                                                       "B0 0F 9A 00 4E",  // clockwise offset 154, scale 78
                                                       "B0 11 4E 4E 09",
                                                       "C0 1F 9A 00 00",  // anticlockwise offset 154
                                                       "C0 20 00 00 00",
                                                       "C0 1A 0E 00 00",  // gain code 2, bits 2-7 of 0x0D kept
                                                       "11 00 00 00 00",
                                                   }));
    EXPECT_EQ(takeMessages(), (QStringList{
                                  "Range Changed!: Warning: Range is now 2 , previously was 1",
                                  "Torque Sensor calibrated OK: Torque Sensor Calibration was completed successfully",
                              }));
    EXPECT_EQ(sim::TorqueCalibrationOf(sim.model()), (sim::TorqueCalibrationValues{154, 78, 78, 9, 2, 154}));
    // EEPROM 282 is the counterpart of RAM 26 (256 + 26). Of 0x0D, bits 2-7 give 0x0C, and gain
    // code 2 makes it 0x0E.
    EXPECT_EQ(eeprom(282), 0x0E);
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_TRUE(controlsEnabled());
}

TEST_F(NewTorqueCalWindow, EndsWithoutWriting) {
    const struct {
        const char* name;
        const char* oldCode;
        const char* newCode;
        QStringList messages;
    } cases[] = {
        {"old bar code short", "3025", "25240", {"Old Barcode not valid: Please enter 5 numeric digits for Old Barcode First"}},
        {"new bar code not digits", "30250", "25 40", {"New Barcode not valid: Please enter 5 numeric digits for New Barcode First"}},
        {"old bar code with equal voltages", "30030", "25240", {"Numeric Error: Numeric Error in PerformCalculations: Line3"}},
        {"new output falling with load: negative scales", "30250", "30020",
         {"Range Changed!: Warning: Range is now 3 , previously was 1",
          "Numeric Error: Numeric Error in PerformCalculations: Line30"}},
    };
    // The cases share one window and one simulator, so each also shows that the run before it left
    // both usable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calibrate(c.oldCode, c.newCode);
        const QStringList sent = link.takeRequests();
        // A run may stop before it sends anything or after the four reads; any further request,
        // even the one before the writes, fails the check.
        EXPECT_TRUE(sent.isEmpty() || sent == kCalibrationReads) << sent.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(takeMessages(), c.messages + QStringList{kNotCompleted});
        EXPECT_TRUE(controlsEnabled());
    }
    // Still the demo values after all the cases, so none of them changed the actuator.
    EXPECT_EQ(sim::TorqueCalibrationOf(sim.model()), (sim::TorqueCalibrationValues{123, 114, 114, 9, 1, 123}));
}

TEST_F(NewTorqueCalWindow, FailedReadAndFailedWrite) {
    // Bytes 5 and 6 of the frame hold the command and the address, so this loses the read of RAM
    // 18, the second of the four. The run must then end before request 10.
    link.lose = [](const QByteArray& r) { return std::uint8_t(r[5]) == 0xA0 && std::uint8_t(r[6]) == 18; };
    calibrate("30250", "25240");
    EXPECT_EQ(takeMessages(), (QStringList{"ZR-Kestrix: Failed to get torque calibration - check comms.", kNotCompleted}));
    EXPECT_EQ(link.takeRequests().filter(QStringLiteral("10 00")).size(), 0);

    // Loses the second B0 write, the one to RAM 17, after the write to RAM 15 has gone through.
    // The run must skip the C0 writes but still send request 11.
    link.lose = [](const QByteArray& r) { return std::uint8_t(r[5]) == 0xB0 && std::uint8_t(r[6]) == 17; };
    calibrate("30250", "25240");
    const QStringList sent = link.takeRequests();
    EXPECT_EQ(sent.last(), QStringLiteral("11 00 00 00 00")) << "protected again after a failed write";
    EXPECT_EQ(sent.filter(QStringLiteral("C0 ")).size(), 0);
    EXPECT_EQ(takeMessages(), (QStringList{"Range Changed!: Warning: Range is now 2 , previously was 1",
                                           "ZR-Kestrix: Failed to set torque calibration - check comms. 0", kNotCompleted}));
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_EQ(ram(15), 154) << "the first write stays written";
    EXPECT_TRUE(controlsEnabled());
}

}  // namespace
