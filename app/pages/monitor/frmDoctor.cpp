/*
 * Builds the actuator diagnostics page and runs its checks. A click on Begin Diagnostics passes
 * the link gate, then the words are read one after another into a Checks::Words, which
 * DiagnosticChecks turns into verdicts, lamps and a count; the page itself decides no check. The
 * reads let window events through, so a run tests a QPointer to the page after a read or a message
 * box before it touches the page again. The copied and printed reports are built from the text of
 * the boxes and the caption, not from the words read.
 */
#include "app/pages/monitor/frmDoctor.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>

#include "app/common/PageOpenFlags.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/links/NumberBox.h"
#include "app/pages/monitor/DiagnosticChecks.h"
#include "app/session/HelpPages.h"
#include "app/session/PlacedControls.h"
#include "platform/DateText.h"
#include "platform/Fonts.h"
#include "platform/FormBusy.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"
#include "platform/Twips.h"

using platform::MsgBox;
using platform::MsgButtons;
using platform::TwipsRect;
namespace Checks = DiagnosticChecks;

using PlacedControls::indexed;
using PlacedControls::placed;

namespace {

// Caption of the message boxes for a failed run and a failed print; the window title and the print
// question carry texts of their own.
const QString kDoctorTitle = QStringLiteral("ZR-Kestrix");
// setLamp puts one of these two colours into a style sheet, so they must be written in a form that
// style sheets accept.
const QString kAlarmLamp = QStringLiteral("#FF0000");
const QString kQuietLamp = QStringLiteral("#808080");

// Layout in twips: two half-width columns of boxes.
constexpr int kLeftColumn = 240;
constexpr int kRightColumn = 5880;
// A left box ends at 240 + 5520 = 5760, which leaves 120 twips before the right column at 5880.
// The row step of 330 leaves 45 twips between boxes 285 high.
constexpr int kBoxWidth = 5520;
constexpr int kBoxHeight = 285;
constexpr int kDoctorRowStep = 330;

// Replaces the whole style sheet, border included, so a lamp carries no state besides its colour
// and may be set repeatedly.
void setLamp(QLabel* lamp, bool alarm) {
    lamp->setStyleSheet(QStringLiteral("QLabel { border: 1px solid black; background-color: %1; }")
                            .arg(alarm ? kAlarmLamp : kQuietLamp));
}

void showVerdict(QLineEdit* box, const Checks::Verdict& verdict) {
    box->setText(verdict.text);
    // setText leaves the cursor at the end, which would scroll a long verdict to its tail;
    // position 0 shows its beginning.
    box->setCursorPosition(0);
    box->setStyleSheet(verdict.alarm ? QStringLiteral("QLineEdit { background-color: #FF0000; color: #FFFF00; }")
                                     : QStringLiteral("QLineEdit { background-color: #E0E0E0; color: #000000; }"));
}

// One RAM word: the byte at address is the low byte, the next one the high byte.
bool peekWord(int address, std::int32_t& word) {
    // The call delivers three bytes and a word needs two, so the third is dropped. With low = 0x34
    // and high = 0x12 the word is 52 + 256 * 18 = 4660. When the read fails, word keeps the value
    // it had, so callers must test the result first.
    CommFuncs::Byte low = 0, high = 0, unused = 0;
    if (!CommFuncs::PeekUserRam3Bytes(CommFuncs::Integer(address), low, high, unused)) return false;
    word = low + 256 * high;
    return true;
}

}  // namespace

frmDoctor::frmDoctor(QWidget* parent) : PageForm(PageOpenFlags::DoctorPageOpen, QStringLiteral("Tazmek ZR-KESTRIX"), parent) {
    setObjectName(QStringLiteral("frmDoctor"));
    // CustomizeWindowHint with just these hints gives a title bar without a maximize button, which
    // fits the size fixed below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // Without tracking, Qt sends move events only while a mouse button is held, and mouseMoveEvent
    // could not put out the chrome's highlight on a plain hover.
    setMouseTracking(true);
    lblmenu_0 = placed(new QLabel(QStringLiteral("Actuator Diagnostics"), this), QStringLiteral("lblmenu_0"),
                       TwipsRect(0, 0, 11670, 300));
    lblmenu_0->setAlignment(Qt::AlignCenter);
    lblmenu_0->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));
    buildGroups();
    buildLampsAndCommands();
    buildChrome();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Load.
    SetDefaultHelpFolder();
    HideMainMenu();
}

// A box's index is the number its verdict carries in v.box, not its position on the page. The
// index tables may be reordered for the layout, but they must not name a box twice or leave a
// verdict's box without a widget, because ShowDiagnosis dereferences the element directly.
void frmDoctor::buildGroups() {
    const QFont boxFont = platform::FormFont(QStringLiteral("Arial"), 8.25);
    const auto box = [&](int index, int left, int top) {
        auto* b = placed(new QLineEdit(this), indexed("txtResult", index), TwipsRect(left, top, kBoxWidth, kBoxHeight));
        // setText obeys this limit too: a longer verdict would be cut in the box and therefore in
        // the report.
        b->setMaxLength(5000);
        b->setFont(boxFont);
        b->setStyleSheet(QStringLiteral("QLineEdit { background-color: #E0E0E0; color: #000000; }"));
        b->setReadOnly(true);  // a check's verdict: for reading (and copying) only
        txtResult[std::size_t(index)] = b;
    };
    const auto heading = [&](int group, const char* caption, int left, int top) {
        lblGroups[std::size_t(group)] = placed(new QLabel(QLatin1String(caption), this), indexed("lblGroups", group),
                                               TwipsRect(left, top, 2000, 255));
        lblGroups[std::size_t(group)]->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    };
    heading(0, "Control", kLeftColumn, 960);
    heading(1, "Valve", kRightColumn, 960);
    // Control and Valve share rows at 1230, 1560 and 1890; the last ends at 1890 + 285 = 2175,
    // above the Actuator heading at 2310.
    for (int i = 0; i < 3; ++i) {
        box(Checks::kControlBoxes[std::size_t(i)], kLeftColumn, 1230 + kDoctorRowStep * i);
        box(Checks::kValveBoxes[std::size_t(i)], kRightColumn, 1230 + kDoctorRowStep * i);
    }
    heading(2, "Actuator", kLeftColumn, 2310);
    // Box numbers from top to bottom. The left column jumps from 6 to 8 and then to 20, so a
    // number cannot be computed from its row. The sixth row ends at 4230 + 285 = 4515, above the
    // Battery heading at 4620.
    const std::array<int, 6> actuatorLeft{3, 4, 5, 6, 8, 20};
    const std::array<int, 6> actuatorRight{13, 14, 15, 16, 17, 18};
    for (int i = 0; i < 6; ++i) {
        box(actuatorLeft[std::size_t(i)], kLeftColumn, 2580 + kDoctorRowStep * i);
        box(actuatorRight[std::size_t(i)], kRightColumn, 2580 + kDoctorRowStep * i);
    }
    heading(3, "Battery", kLeftColumn, 4620);
    for (int i = 0; i < 2; ++i) box(Checks::kBatteryBoxes[std::size_t(i)], kLeftColumn, 4890 + kDoctorRowStep * i);
}

void frmDoctor::buildLampsAndCommands() {
    cmdStart = placed(new QPushButton(QStringLiteral("Begin Diagnostics"), this), QStringLiteral("cmdStart"),
                      TwipsRect(kLeftColumn, 420, 2200, 420));
    connect(cmdStart, &QPushButton::clicked, this, &frmDoctor::cmdStart_Click);
    lblFaultsFound = placed(new QLabel(this), QStringLiteral("lblFaultsFound"), TwipsRect(2640, 480, 5000, 300));
    lblFaultsFound->setFont(platform::FormFont(QStringLiteral("Arial"), 9, true));

    // Makes a lamp in the quiet colour, so no alarm shows before a run. The lamps stand 1400 apart
    // and are 1320 wide; the last ends at 5880 + 4200 + 1320 = 11400, flush with the boxes of the
    // right column.
    const auto lamp = [this](const char* name, const char* caption, int left) {
        auto* l = placed(new QLabel(QLatin1String(caption), this), QLatin1String(name), TwipsRect(left, 4650, 1320, 330));
        l->setAlignment(Qt::AlignCenter);
        setLamp(l, false);
        return l;
    };
    lblControl = lamp("lblControl", "Control Alarm", kRightColumn);
    lblActuator = lamp("lblActuator", "Actuator Alarm", kRightColumn + 1400);
    lblValve = lamp("lblValve", "Valve Alarm", kRightColumn + 2800);
    lblBattery = lamp("lblBattery", "Battery Alarm", kRightColumn + 4200);

    cmdCopy = placed(new QPushButton(QStringLiteral("Copy"), this), QStringLiteral("cmdCopy"),
                     TwipsRect(kRightColumn, 5160, 1320, 375));
    connect(cmdCopy, &QPushButton::clicked, this, &frmDoctor::cmdCopy_Click);
    cmdPrint = placed(new QPushButton(QStringLiteral("Print"), this), QStringLiteral("cmdPrint"),
                      TwipsRect(kRightColumn + 1400, 5160, 1320, 375));
    connect(cmdPrint, &QPushButton::clicked, this, &frmDoctor::cmdPrint_Click);
}

// The lambda gives the chrome this page's own help action. chrome_ keeps what BuildFor returns
// because mouseMoveEvent needs it to switch the highlight.
void frmDoctor::buildChrome() {
    PageChrome::HotLook look{QStringLiteral("QLabel { background-color: #FFFF00; }"), true,
                             QStringLiteral("QLabel { font-weight: bold; background-color: #FFFF00; }"),
                             QStringLiteral("QLabel { font-weight: bold; background: transparent; }")};
    PageChrome::Layout layout(5580, 11040, look, [this] { imgHelp_Click(); });
    layout.help = PageChrome::LaunchHelpButton();
    chrome_ = PageChrome::BuildFor(this, layout);
}

// A move that reaches the page means the pointer is on its background or on a widget that let the
// event through, so the highlight goes out.
void frmDoctor::mouseMoveEvent(QMouseEvent* event) {
    PageChrome::Light(chrome_, false);
    PageForm::mouseMoveEvent(event);
}

void frmDoctor::cmdStart_Click() {
    // A disabled button sends no clicks, but this slot is public; the test also stops a direct
    // call from entering a run in progress.
    if (!cmdStart->isEnabled()) return;
    if (!LinkGate::Pass()) return;
    // Disabled after the gate, so a refusal leaves the button usable.
    cmdStart->setEnabled(false);
    const QPointer<frmDoctor> self(this);
    Diagnose();
    // Diagnose comes back after failure as well as success, so the button is enabled either way
    // unless the page was destroyed meanwhile.
    if (self) cmdStart->setEnabled(true);
}

// The reads wait with window events running: the page may be closed during any of them, and
// then nothing more is read or shown.
void frmDoctor::Diagnose() {
    const QPointer<frmDoctor> self(this);
    bool groupLampsShown = false;
    // Shared exit for a failed read and for a page destroyed during one. The busy state is ended
    // first because it must be lifted even when the page no longer exists. The second test of self
    // is needed since the page can go while the message box is open.
    const auto failed = [&self, &groupLampsShown] {
        platform::SetFormBusy(false, nullptr);
        if (!self) return;  // closed while the read waited: nothing to tell
        MsgBox(QStringLiteral("Comms Failed! Check!"), MsgButtons::Ok, kDoctorTitle);
        if (!self) return;
        // Verdicts of an earlier run beside "Comms Failed." would pass for this one's.
        self->ClearDiagnosis(groupLampsShown);
        self->lblFaultsFound->setText(QStringLiteral("Comms Failed."));
    };
    lblFaultsFound->setText(QStringLiteral("Fetching data from Actuator..."));
    platform::SetFormBusy(true, nullptr);
    Checks::Words words;
    // The read comes before the test of self, so a page destroyed during the wait is noticed
    // before a member is touched; words is a local and can be filled even then.
    if (!peekWord(Checks::kInterlockAddress, words.interlock) || !self) return failed();
    if (!peekWord(Checks::kAlarmGroupAddress, words.alarmGroup) || !self) return failed();
    // Shown ahead of the remaining reads: if one of those fails, these three lamps already belong
    // to this run and failed() keeps them, while the boxes and the battery lamp are cleared.
    ShowGroupLamps(words.alarmGroup);
    groupLampsShown = true;
    // PeekContRegWord fills a CommFuncs::Long, so the value passes through this local before it
    // enters words.
    CommFuncs::Long control = 0;
    if (!peekWord(Checks::kMotionAddress, words.motion) || !self) return failed();
    if (!peekWord(Checks::kFaultAddress, words.fault) || !self) return failed();
    if (!CommFuncs::PeekContRegWord(Checks::kControlRegister, control) || !self) return failed();
    words.control = control;
    ShowDiagnosis(words);
    platform::SetFormBusy(false, nullptr);
}

// Three of the four lamps come from the alarm group word; the battery lamp depends on the fault
// word and is set in ShowDiagnosis.
void frmDoctor::ShowGroupLamps(std::int32_t alarmGroup) {
    const Checks::Lamps lamps = Checks::GroupLamps(alarmGroup);
    setLamp(lblControl, lamps.control);
    setLamp(lblActuator, lamps.actuator);
    setLamp(lblValve, lamps.valve);
}

void frmDoctor::ClearDiagnosis(bool keepGroupLamps) {
    // The null test passes over an element without a widget.
    for (QLineEdit* box : txtResult)
        if (box) showVerdict(box, Checks::Verdict{});
    setLamp(lblBattery, false);
    if (!keepGroupLamps)
        for (QLabel* lamp : {lblControl, lblActuator, lblValve}) setLamp(lamp, false);
    // lblFaultsFound is left alone; failed() writes its own caption after this call.
    alarmCount_ = 0;
}

// Sets the group lamps again although Diagnose has already done so, because this function is
// public and can be called with words that no run has shown.
void frmDoctor::ShowDiagnosis(const DiagnosticChecks::Words& words) {
    ShowGroupLamps(words.alarmGroup);
    setLamp(lblBattery, Checks::BatteryLamp(words.fault));
    const std::vector<Checks::Verdict> verdicts = Checks::Diagnose(words);
    // Writes just the boxes named by a verdict; a box without one keeps the text it had.
    for (const Checks::Verdict& v : verdicts) showVerdict(txtResult[std::size_t(v.box)], v);
    alarmCount_ = std::int16_t(Checks::AlarmCount(verdicts));
    lblFaultsFound->setText(Checks::FaultsFoundCaption(alarmCount_));
}

// The callback hands out a box's text by number without a null test, so the report may ask only
// for boxes that exist. The time is the moment the report is built, not that of the run.
QString frmDoctor::BuildDiagnosticReport() const {
    return Checks::DiagnosticReport([this](int box) { return txtResult[std::size_t(box)]->text(); },
                                    lblFaultsFound->text(),
                                    platform::GeneralDateTimeText(QDateTime::currentDateTime()));
}

void frmDoctor::cmdCopy_Click() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(BuildDiagnosticReport());
}

void frmDoctor::cmdPrint_Click() {
    if (MsgBox(QStringLiteral("Print report to default windows printer?"), MsgButtons::YesNo,
               QStringLiteral("Print Window?"), platform::MsgIcon::Question, 1) != platform::MsgResult::Yes)
        return;
    QPrinter printer;
    if (!platform::ChoosePrinter(printer, windowTitle(), this)) return;  // the user cancelled
    // Courier 10 where the system has it, otherwise the fixed-pitch font that stands in.
    const QString crlf = QStringLiteral("\r\n");
    // The two extra line ends go to the printed copy alone; the clipboard gets the bare report.
    if (!platform::PrintPlainText(printer, BuildDiagnosticReport() + crlf + crlf, platform::ReportFont(10)))
        MsgBox(QStringLiteral("Error: Unable to Print Results"), MsgButtons::Ok, kDoctorTitle);
}

void frmDoctor::imgHelp_Click() { ShowHelpPage(QStringLiteral("DiagnosticsPage.htm")); }
