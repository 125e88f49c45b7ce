/*
 * Carries a torque calibration over to a new transducer from two typed bar codes, in one run
 * started by the Calibrate button. The run checks the link and the codes, reads the actuator's
 * calibration, recomputes it and writes it back. The steps hand their data on through members:
 * old_ and new_ hold the sensor voltages, while values_ holds first the calibration read and then
 * the recomputed one, so the steps must run in that order. A step that fails shows its own message
 * and returns false, which skips the rest.
 */
#include "app/pages/eeprom/frmNewTorqueCal.h"

#include <QKeyEvent>

#include "app/comms/LinkGate.h"
#include "app/links/NumberBox.h"
#include "app/common/EEPromDatDefs.h"
#include "app/session/HelpPages.h"
#include "app/session/PlacedControls.h"
#include "platform/Beep.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::TwipsRect;
using PlacedControls::placed;

namespace {

const QString kTitle = QStringLiteral("ZR-Kestrix");
constexpr int kBarcodeDigits = 5;

}  // namespace

frmNewTorqueCal::frmNewTorqueCal(QWidget* parent)
    : CalibrationWindow(QStringLiteral("Torque Sensor Calibration"), 5400, 2160, parent) {
    setObjectName(QStringLiteral("frmNewTorqueCal"));
    buildControls();
}

// Creates the controls in the order old box, new box, Calibrate, Exit, which Qt also takes as the
// default tab order.
void frmNewTorqueCal::buildControls() {
    const QFont digitsFont = platform::FormFont(QStringLiteral("Arial"), 8.25, true);
    // The label and box come in by reference, so the lambda sets the window's own members. The box
    // member is set before its event filter goes on, as eventFilter recognises a box by comparing
    // with these members.
    const auto barcodeRow = [&](QLabel*& label, QLineEdit*& box, const char* labelName, const char* boxName,
                                const char* caption, int top) {
        // The label sits 30 twips below the top of its box, to line its text up with the digits.
        label = placed(new QLabel(QString::fromLatin1(caption), this), labelName, TwipsRect(120, top + 30, 3360, 255));
        box = placed(new QLineEdit(this), boxName, TwipsRect(3600, top, 1200, 315));
        NumberBox::MarkAsText(box);  // the digits of a bar code, read as a code
        box->setAlignment(Qt::AlignCenter);
        box->setFont(digitsFont);
        box->installEventFilter(this);
    };
    barcodeRow(lblOldBarcode, txtOldBarcode, "lblOldBarcode", "txtOldBarcode", "Enter Last 5 digits from OLD barcode:",
               240);
    barcodeRow(lblNewBarcode, txtNewBarcode, "lblNewBarcode", "txtNewBarcode", "Enter Last 5 digits from NEW barcode:",
               720);

    cmdCalibrate = placed(new QPushButton(QStringLiteral("&Calibrate New Sensor"), this), "cmdCalibrate",
                          TwipsRect(120, 1320, 2520, 420));
    cmdExit = placed(new QPushButton(QStringLiteral("&Exit"), this), "cmdExit", TwipsRect(2760, 1320, 1440, 420));
    // Push buttons in a dialog start as auto-default, which lets Enter press one. This is turned
    // off so that Enter does not start a calibration.
    for (QPushButton* b : {cmdCalibrate, cmdExit}) b->setAutoDefault(false);

    imgHelp = makeHelpImage(4560, 1305);

    connect(cmdCalibrate, &QPushButton::clicked, this, &frmNewTorqueCal::cmdCalibrate_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmNewTorqueCal::cmdExit_Click);
    connect(imgHelp, &ClickLabel::clicked, this, &frmNewTorqueCal::imgHelp_Click);
}

// Returning false lets the key go on to the box; returning true swallows it. Other events and
// other objects go to the base class.
bool frmNewTorqueCal::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() != QEvent::KeyPress || (box != txtOldBarcode && box != txtNewBarcode))
        return CalibrationWindow::eventFilter(watched, event);
    // The cast relies on the KeyPress test above.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys that type no character (arrows, Delete, Tab moving on) are not typing.
    if (key->text().isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    const QChar typed = key->text().front();
    // Compares with '0' to '9' because QChar::isDigit would also accept the digits of other
    // scripts.
    const bool digit = key->text().size() == 1 && typed >= QLatin1Char('0') && typed <= QLatin1Char('9');
    // The length is that before this key: the fifth digit arrives with four in the box and passes,
    // a sixth finds five and beeps. Text pasted from the context menu makes no key press, so
    // ValidateBarcodes still has to check the whole text.
    if (key->key() == Qt::Key_Backspace || (digit && box->text().size() < kBarcodeDigits)) return false;
    platform::Beep();
    return true;
}

// Locks the window for the length of a run, so that a second run or Exit cannot be clicked while
// messages or exchanges are under way.
void frmNewTorqueCal::EnableSensorControls(bool enabled) {
    // The list type is spelled out because the pointers are of different classes and could not be
    // deduced to one.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdExit, txtOldBarcode, txtNewBarcode, cmdCalibrate})
        w->setEnabled(enabled);
}

// --- The calibration sequence ---

void frmNewTorqueCal::cmdCalibrate_Click() {
    // A refused link ends the click here, without the closing message below.
    if (!LinkGate::Pass()) return;
    // Stays false when the bar codes are refused, so that case also ends with the "NOT completed"
    // message.
    bool done = false;
    if (ValidateBarcodes()) {
        EnableSensorControls(false);
        setBusy(true);
        // Evaluated left to right and stopped at the first false, so nothing is written unless the
        // read and the calculation both succeeded.
        done = ReadSensorCalibration() && PerformCalculations() && WriteSensorCalibration();
        setBusy(false);
    }
    // Outside the block, so the controls come back on after every outcome; after refused bar codes
    // they were not disabled and this changes nothing.
    EnableSensorControls(true);
    if (done)
        MsgBox(QStringLiteral("Torque Sensor Calibration was completed successfully"), MsgButtons::Ok,
               QStringLiteral("Torque Sensor calibrated OK"), MsgIcon::Information);
    else
        MsgBox(QStringLiteral("Torque Sensor Calibration was NOT completed!"), MsgButtons::Ok,
               QStringLiteral("Torque Sensor NOT calibrated!"), MsgIcon::Exclamation);
}

// Checks the old code first, so with two bad codes only the old one is reported. By the bar-code
// rule, 12345 stands for 0.12 V at zero load and 3.45 V at the calibration load.
bool frmNewTorqueCal::ValidateBarcodes() {
    const auto oldVolts = SensorReplacement::VoltsFromBarcode(txtOldBarcode->text());
    if (!oldVolts) {
        MsgBox(QStringLiteral("Please enter 5 numeric digits for Old Barcode First"), MsgButtons::Ok,
               QStringLiteral("Old Barcode not valid"), MsgIcon::Critical);
        return false;
    }
    const auto newVolts = SensorReplacement::VoltsFromBarcode(txtNewBarcode->text());
    if (!newVolts) {
        MsgBox(QStringLiteral("Please enter 5 numeric digits for New Barcode First"), MsgButtons::Ok,
               QStringLiteral("New Barcode not valid"), MsgIcon::Critical);
        return false;
    }
    // Stored only once both codes are good, so old_ and new_ change as a pair.
    old_ = *oldVolts;
    new_ = *newVolts;
    return true;
}

bool frmNewTorqueCal::ReadSensorCalibration() {
    const auto read = TorqueCal::ReadCalibration();
    if (!read) {
        MsgBox(TorqueCal::ReadFailedText(), MsgButtons::Ok, kTitle);
        return false;
    }
    // Replaces whatever an earlier run left, so each run starts from what the actuator holds now.
    values_ = *read;
    return true;
}

bool frmNewTorqueCal::PerformCalculations() {
    const SensorReplacement::Calculation calculation =
        SensorReplacement::PerformCalculations(SensorReplacement::CalValuesOf(values_), old_, new_);
    // Shown before the result is tested, so that changes of range or normalisation that arose
    // before a failing step are still reported.
    for (const SensorReplacement::Notice& notice : calculation.notices)
        MsgBox(notice.text, MsgButtons::Ok, notice.title, MsgIcon::Information);
    if (!calculation.ok) {
        MsgBox(SensorReplacement::NumericErrorText(calculation.line), MsgButtons::Ok, QStringLiteral("Numeric Error"),
               MsgIcon::Critical);
        return false;
    }
    // Must follow the test above, since CalibrationFrom takes only a successful result. After a
    // failure values_ still holds the calibration as read.
    values_ = SensorReplacement::CalibrationFrom(calculation.values);
    return true;
}

bool frmNewTorqueCal::WriteSensorCalibration() {
    // The image is updated only after a confirmed write. The lambda carries its own copy of the
    // values, so it does not depend on this window's member when it is run, and CalibrationToImage
    // leaves the other bits of the gain byte as that image has them.
    if (TorqueCal::WriteCalibration(values_)) {
        // The new calibration is the actuator's now: memory and the page that opened this window
        // take it.
        tookWrite([values = values_](EEPromDatDefs::Image& image) { TorqueCal::CalibrationToImage(values, image); });
        return true;
    }
    // Only the write failed: no run-time error number of its own.
    MsgBox(TorqueCal::WriteFailedText(0), MsgButtons::Ok, kTitle);
    return false;
}

void frmNewTorqueCal::cmdExit_Click() { close(); }

void frmNewTorqueCal::imgHelp_Click() { ShowHelpPage(kCalibrationHelpPage); }
