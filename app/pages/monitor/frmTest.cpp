/*
 * Shows a modal window that tests the lamps, the 9 V battery and the LCD of the device on the
 * link. A test normally passes the link gate, disables the controls through SetTestBusy, sends its
 * commands, reports a failure in a message box and then enables the controls again. The digit
 * cycle differs: it loops inside its click handler, leaves its own button usable, and takes that
 * button's caption as its running state. Because window events can run during its waits, closed_
 * and a QPointer tell it when the window has gone. TestPageFrames supplies the command texts, the
 * lamp mask and the battery verdict.
 */
#include "app/pages/monitor/frmTest.h"

#include <QPointer>
#include <QStyle>

#include "app/common/CommDef.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/pages/monitor/TestPageFrames.h"
#include "app/session/HelpPages.h"
#include "app/session/PlacedControls.h"
#include "platform/FormBusy.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/InputGate.h"

using platform::MsgBox;
using platform::MsgButtons;
using platform::Twips;
using platform::TwipsRect;
namespace Frames = TestPageFrames;

using PlacedControls::indexed;
using PlacedControls::placed;

namespace {

const QString kTestTitle = QStringLiteral("ZR-Kestrix");
constexpr std::uint8_t kLampFunction = 0x0E;  // LOAD_LED_BUFFER_WITH_DL with sub-code 0x02
constexpr std::uint8_t kLampSubCode = 0x02;
constexpr std::uint8_t kLampRegister = 0x80;  // control register 0x2080, its low byte
constexpr std::int16_t kAndPoke = 0x06;
constexpr std::uint8_t kTestBattery = 0x17;

// Shares its index with kLampColours, shpLed, chkLED and the ticks given to LampMask, so
// reordering the captions alone would put a label beside the wrong lamp.
const std::array<const char*, 4> kLampCaptions{"Red", "Green", "Yellow", "Red IR"};
const std::array<const char*, 4> kLampColours{"#FF0000", "#00FF00", "#FFFF00", "#FF0000"};
// Entries 0 to 4 are also the indexes into Frames::kPatterns. Entry 5 must equal kCycleDigits,
// because CycleDigits takes any other caption as a request to stop.
const std::array<const char*, 6> kDisplayCaptions{"All Segments On", "All Segments Off", "Symbols Only On",
                                                  "Fully Closed",    "Fully Open",       "Cycle Digits"};

// The battery drawing, in twips inside its frame: the body and the charge bar's left and width.
constexpr int kBodyLeft = 360, kBodyTop = 480, kBodyWidth = 660, kBodyHeight = 1140;
// The gap applies on both sides, so a body 660 twips wide holds a bar of 660 - 2 * 60 = 540 twips.
constexpr int kBarInset = 60;

QPushButton* testButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                    const char* colour = nullptr) {
    auto* b = placed(new QPushButton(caption, parent), name, geometry);
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press one
    // and send a test command.
    b->setAutoDefault(false);
    if (colour) b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(QLatin1String(colour)));
    return b;
}

QLabel* shape(QWidget* parent, const QString& name, const QRect& geometry, const QString& style) {
    auto* s = placed(new QLabel(parent), name, geometry);
    s->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return s;
}

// Pads to six hex digits so that leading zeros survive: 0x00C000 becomes "#00C000", where unpadded
// digits would give "#C000", which is not that colour.
QString colourName(std::uint32_t rgb) { return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper(); }

// A raw display command, sent once; its failure message follows the transport's own. The next
// one of a command goes whatever this one gave, as long as the link is there (the gate).
void sendRaw(const QString& hex, const char* failure) {
    if (!SendBufferAndWait(UtilityFuncs::BuildHexCommand(hex))) MsgBox(QLatin1String(failure), MsgButtons::Ok, kTestTitle);
}

}  // namespace

frmTest::frmTest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTest"));
    setWindowTitle(QStringLiteral("Test Display & Battery"));
    // CustomizeWindowHint drops the default decorations, leaving just the title and the close
    // button that are named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(Twips(5880), Twips(4560));
    buildLamps();
    buildBattery();
    buildDisplay();
    cmdDone = testButton(this, QStringLiteral("cmdDone"), QStringLiteral("Exit"), TwipsRect(3120, 3600, 1455, 375));
    connect(cmdDone, &QPushButton::clicked, this, &frmTest::cmdDone_Click);
    imgHelp = placed(new ClickLabel(this), QStringLiteral("imgHelp"), TwipsRect(5160, 3540, 450, 450));
    imgHelp->setPixmap(style()->standardIcon(QStyle::SP_DialogHelpButton).pixmap(Twips(420)));
    imgHelp->setToolTip(QStringLiteral("Launch Help for this page"));
    connect(imgHelp, &ClickLabel::clicked, this, &frmTest::imgHelp_Click);
    // Relies on setFixedSize above: rect() must already have its final size for the window to be
    // centred on its parent.
    if (parent) move(parent->geometry().center() - rect().center());
}

void frmTest::buildLamps() {
    fraLEDs = placed(new QGroupBox(QStringLiteral("LED's"), this), QStringLiteral("fraLEDs"),
                     TwipsRect(120, 120, 2760, 2280));
    for (int i = 0; i < 4; ++i) {
        const auto k = std::size_t(i);
        // Rows are 360 twips apart: the last one, i = 3, starts at 1410 and its check box ends at
        // 1710, just above the Set button at 1800.
        const int top = 330 + 360 * i;
        // The radius of 120 twips is half the 240 twip side, which turns the square label into a
        // round lamp.
        shpLed[k] = shape(fraLEDs, indexed("shpLed", i), TwipsRect(300, top + 30, 240, 240),
                          QStringLiteral("background-color: %1; border: 1px solid black; border-radius: %2px;")
                              .arg(QLatin1String(kLampColours[k]))
                              .arg(Twips(120)));
        chkLED[k] = placed(new QCheckBox(QLatin1String(kLampCaptions[k]), fraLEDs), indexed("chkLED", i),
                           TwipsRect(660, top, 1800, 300));
    }
    cmdIRSet = testButton(fraLEDs, QStringLiteral("cmdIRSet"), QStringLiteral("Set"), TwipsRect(660, 1800, 1455, 375),
                      "#FF0000");
    connect(cmdIRSet, &QPushButton::clicked, this, &frmTest::cmdIRSet_Click);
}

void frmTest::buildBattery() {
    fraBattery = placed(new QGroupBox(QStringLiteral("9V Battery"), this), QStringLiteral("fraBattery"),
                        TwipsRect(120, 2520, 2760, 1920));
    shpBat[0] = shape(fraBattery, indexed("shpBat", 0), TwipsRect(kBodyLeft, kBodyTop, kBodyWidth, kBodyHeight),
                      QStringLiteral("background-color: white; border: 1px solid black;"));
    // The two terminals stand on the top edge of the body, each 90 twips in from its side: 450 to
    // 600 and 780 to 930 within a body from 360 to 1020.
    shpBat[1] = shape(fraBattery, indexed("shpBat", 1), TwipsRect(kBodyLeft + 90, kBodyTop - 150, 150, 150),
                      QStringLiteral("background-color: #808080; border: 1px solid black;"));
    shpBat[3] = shape(fraBattery, indexed("shpBat", 3), TwipsRect(kBodyLeft + kBodyWidth - 240, kBodyTop - 150, 150, 150),
                      QStringLiteral("background-color: #808080; border: 1px solid black;"));
    // The charge bar is created after the body so that it is stacked in front of it. It has no
    // geometry and stays hidden until ShowBatteryResult has a reply to draw.
    shpBat[2] = shape(fraBattery, indexed("shpBat", 2), QRect(), QStringLiteral("background-color: #FF0000;"));
    shpBat[2]->hide();
    cmdTestBattery = testButton(fraBattery, QStringLiteral("cmdTestBattery"), QStringLiteral("Test Battery"),
                            TwipsRect(1200, 480, 1440, 375), "#FF0000");
    connect(cmdTestBattery, &QPushButton::clicked, this, &frmTest::cmdTestBattery_Click);
    lblBatResult = placed(new QLabel(QStringLiteral("?"), fraBattery), QStringLiteral("lblBatResult"),
                          TwipsRect(1200, 1020, 1440, 375));
    lblBatResult->setAlignment(Qt::AlignCenter);
    lblBatResult->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; border: 1px solid black; background-color: #FFFFC0; }"));
}

void frmTest::buildDisplay() {
    fraLCD = placed(new QGroupBox(QStringLiteral("LCD"), this), QStringLiteral("fraLCD"), TwipsRect(3000, 120, 2760, 3300));
    for (int i = 0; i < 6; ++i) {
        const auto k = std::size_t(i);
        cmdLCD[k] = testButton(fraLCD, indexed("cmdLCD", i), QLatin1String(kDisplayCaptions[k]),
                           TwipsRect(240, 330 + 480 * i, 2280, 375), i < 5 ? "#FF0000" : "#00C000");
        connect(cmdLCD[k], &QPushButton::clicked, this, [this, i] { cmdLCD_Click(i); });
    }
}

// Exit and the title bar's close button both end here. The flag is set before the base class
// closes the window, so a digit cycle suspended in a wait finds it on return and sends nothing
// more.
void frmTest::done(int result) {
    closed_ = true;
    QDialog::done(result);
}

// With wholeDisplay false the LCD frame stays enabled, since a disabled frame would also disable
// the cycle button inside it. Busy and free calls must pass the same wholeDisplay: freeing with
// false after a busy call with true would leave the frame disabled.
void frmTest::SetTestBusy(bool busy, bool wholeDisplay) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdIRSet, cmdTestBattery, fraLEDs, fraBattery, cmdDone})
        w->setEnabled(!busy);
    for (QCheckBox* c : chkLED) c->setEnabled(!busy);
    for (int i = 0; i < 5; ++i) cmdLCD[std::size_t(i)]->setEnabled(!busy);
    if (wholeDisplay) {
        fraLCD->setEnabled(!busy);
        cmdLCD[5]->setEnabled(!busy);
    } else {
        setCycleButton(busy);
    }
    platform::SetFormBusy(busy, nullptr);  // the pointer only
}

// The caption set here is the state CycleDigits tests, so changing it to kCycleDigits is what ends
// a running loop.
void frmTest::setCycleButton(bool cycling) {
    cmdLCD[5]->setText(cycling ? kStopCycle : kCycleDigits);
    // "Stop Cycle" ends the digit cycle, whose loop is nearly always waiting: it works in waits.
    platform::KeepUsableInWaits(cmdLCD[5], cycling);
    cmdLCD[5]->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; }").arg(cycling ? QStringLiteral("#FF0000") : QStringLiteral("#00C000")));
    cmdLCD[5]->setEnabled(true);
}

void frmTest::cmdIRSet_Click() {
    if (!LinkGate::Pass()) return;
    if (GlobalsAndDefs::MainSoftwareType == 0 && !CommFuncs::GetSoftwareVersion()) {
        // The lamp test depends on the generation: without it nothing is sent.
        MsgBox(QStringLiteral("Set Leds failure - check comms"), MsgButtons::Ok, kTestTitle);
        return;
    }
    std::array<bool, 4> ticked{};
    for (std::size_t i = 0; i < ticked.size(); ++i) ticked[i] = chkLED[i]->isChecked();
    const std::uint8_t mask = Frames::LampMask(ticked);
    // Read after the version query above, which may have changed it. Types 1 to 3 go on; any other
    // value, such as 4, gets the message and no lamp command is sent.
    const std::int16_t type = GlobalsAndDefs::MainSoftwareType;
    if (type != 1 && type != 2 && type != 3) {
        MsgBox(QStringLiteral("Unsupported Firmware for this command"), MsgButtons::Ok,
               QStringLiteral("Test Not Available"), platform::MsgIcon::Critical);
        return;
    }
    // No path returns between this call and the matching one at the end, so a failed send cannot
    // leave the controls disabled.
    SetTestBusy(true, true);
    if (type == 1) {
        FuncRequest request = MakeRequest(kLampFunction, kLampSubCode, mask);
        if (!ZRfunc(request)) MsgBox(QStringLiteral("Set Leds failure - check comms"), MsgButtons::Ok, kTestTitle);
    } else {
        // Later software takes the lamps from a control register, after the display is lit.
        const Frames::DisplayPattern& allOn = Frames::kPatterns[0];
        sendRaw(Frames::SegmentsCommand(allOn.segments), allOn.segmentsFailure);
        if (LinkGate::Pass()) sendRaw(Frames::SymbolsCommand(allOn.symbol1, allOn.symbol2), allOn.symbolsFailure);
        if (LinkGate::Pass()) CommFuncs::PokeContRegWord(kLampRegister, mask, 0, kAndPoke);  // its answer is not checked
    }
    SetTestBusy(false, true);
}

void frmTest::cmdLCD_Click(int index) {
    if (index < 5)
        ShowDisplayPattern(index);
    else
        CycleDigits();
}

// The index must be 0 to 4. Segments and symbols are separate commands with their own failure
// texts, so one press can bring up two messages.
void frmTest::ShowDisplayPattern(int index) {
    if (!LinkGate::Pass()) return;
    const Frames::DisplayPattern& pattern = Frames::kPatterns[std::size_t(index)];
    SetTestBusy(true, true);
    sendRaw(Frames::SegmentsCommand(pattern.segments), pattern.segmentsFailure);
    if (LinkGate::Pass()) sendRaw(Frames::SymbolsCommand(pattern.symbol1, pattern.symbol2), pattern.symbolsFailure);
    SetTestBusy(false, true);
}

// One button both starts and stops the cycle. The stopping click arrives while the first call is
// still waiting further down the stack: it resets the caption and returns, and the first call then
// leaves its loop.
void frmTest::CycleDigits() {
    if (cmdLCD[5]->text() != kCycleDigits) {
        // "Stop Cycle" while the cycle runs: the loop sees the caption at its next turn.
        SetTestBusy(false, false);
        return;
    }
    if (!LinkGate::Pass()) return;
    // Must come before the loop, which runs only while the caption is kStopCycle.
    SetTestBusy(true, false);
    if (!SendBufferAndWait(UtilityFuncs::BuildHexCommand(Frames::SymbolsCommand(0, 0)))) {
        MsgBox(QStringLiteral("Start Cycle Digits failed - Error 22233322"), MsgButtons::Ok, kTestTitle);
        SetTestBusy(false, false);
        return;
    }
    // The waits let window events run: the window may close during any of them, which ends the
    // loop without a further request.
    const QPointer<frmTest> self(this);
    // self is tested first because closed_ and cmdLCD are members and must not be read once the
    // window is deleted. The step runs from 0 to 9 and then starts again: (9 + 1) % 10 = 0.
    for (int step = 0; self && !closed_ && cmdLCD[5]->text() == kStopCycle; step = (step + 1) % 10) {
        if (!SendBufferAndWait(UtilityFuncs::BuildHexCommand(Frames::SegmentsCommand(Frames::CycleSegments(step))))) {
            // A send that fails after the window has closed ends the cycle without a message.
            if (!self || closed_) break;
            MsgBox(QStringLiteral("Start Cycle Digits failed - Error 88899933"), MsgButtons::Ok, kTestTitle);
            SetTestBusy(false, false);
            return;
        }
        if (!self || closed_) break;
        UtilityFuncs::WaitMs(CycleStepMs);
    }
    // A window that is closed but not deleted still gets its controls back; a deleted one must not
    // be touched.
    if (self) SetTestBusy(false, false);
}

void frmTest::cmdTestBattery_Click() {
    if (!LinkGate::Pass()) return;
    SetTestBusy(true, true);
    FuncRequest request = MakeRequest(kTestBattery);
    const QPointer<frmTest> self(this);
    const bool answered = ZRfunc(request);
    if (!self) return;
    // The reply byte is read only after an answered request, so a failed one shows as a comms
    // failure and not as a battery state.
    ShowBatteryResult(answered ? std::optional<std::uint8_t>(CommDef::ReplyData[0]) : std::nullopt);
    SetTestBusy(false, true);
}

void frmTest::ShowBatteryResult(std::optional<std::uint8_t> flags) {
    QLabel* bar = shpBat[2];
    if (flags) {
        const Frames::BatteryVerdict verdict = Frames::BatteryResult(*flags);
        lblBatResult->setText(verdict.text);
        lblBatResult->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; border: 1px solid black; "
                                                   "background-color: %1; }")
                                        .arg(colourName(verdict.rgb)));
        const QRect body = shpBat[0]->geometry();
        const int height = qRound(body.height() * verdict.barShare);
        const int inset = Twips(kBarInset);
        // QRect::bottom() is top + height - 1, hence the + 1 that stands the bar on the base of
        // the body. With a body top of 100, a height of 80 and a share of 0.5, the bar is 40 high
        // and starts at 179 + 1 - 40 = 140.
        bar->setGeometry(body.left() + inset, body.bottom() + 1 - height, body.width() - 2 * inset, height);
        bar->show();
    } else {
        lblBatResult->setText(QStringLiteral("Comms Fail"));  // the colour stays as it was
        // Takes away the bar of an earlier test, which would otherwise still show a charge beside
        // the failure text.
        bar->hide();
    }
}

void frmTest::cmdDone_Click() { accept(); }

void frmTest::imgHelp_Click() { ShowHelpPage(QStringLiteral("TestDisplay.htm")); }
