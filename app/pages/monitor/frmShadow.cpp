/*
 * Provides two small engineering windows, one that reads and lists the shadow RAM records and one
 * that fills a range of SRAM blocks. ShowWindow on either class creates its window or brings the
 * existing one forward. The viewer fetches a run of blocks, has ShadowRam copy them into its image
 * and stores the read time; the list and the single-record detail are worked out from these and
 * the actuator's clock count. Both windows wait for the actuator with window events running, so
 * they test closed_ and a QPointer after the wait.
 */
#include "app/pages/monitor/frmShadow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/comms/BlockFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/links/NumberBox.h"
#include "app/pages/monitor/ShadowRam.h"
#include "app/session/ActuatorClock.h"
#include "app/session/PlacedControls.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

using platform::MsgBox;
using platform::MsgButtons;
using platform::TwipsRect;

using PlacedControls::placed;

namespace {

const QString kWizardMode = QStringLiteral("Wizard Mode");

// Shared by ShowWindow and loaded. A QPointer turns null when its window is deleted, so the next
// ShowWindow then makes a new one instead of using a dead address.
QPointer<frmShadow>& viewer() {
    static QPointer<frmShadow> window;
    return window;
}

QPointer<frmSRAMfill>& filler() {
    static QPointer<frmSRAMfill> window;
    return window;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, const QRect& geometry) {
    return placed(new QLabel(QLatin1String(caption), parent), name, geometry);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const QRect& geometry) {
    auto* b = placed(new QPushButton(QLatin1String(caption), parent), name, geometry);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* box(QWidget* parent, const char* name, const QRect& geometry, const char* text = "") {
    auto* b = placed(new QLineEdit(QLatin1String(text), parent), name, geometry);
    b->setAlignment(Qt::AlignCenter);
    return b;
}

// A small engineering window of its own: a tool window over its opener, gone when closed.
void smallWindow(QWidget* window, const char* name, const char* caption, int width, int height) {
    window->setObjectName(QLatin1String(name));
    window->setWindowTitle(QLatin1String(caption));
    // Qt::Window makes this a top-level window although it has a parent; the parent still owns it
    // and destroys it along with itself.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(platform::Twips(width), platform::Twips(height));
}

template <class W>
W* showOne(QPointer<W>& window, QWidget* parent) {
    // The parent matters only when a window is created; a call while one exists brings that one
    // forward, whatever parent is passed.
    if (!window) window = new W(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace

// --- The shadow RAM viewer ---

frmShadow::frmShadow(QWidget* parent) : QWidget(parent) {
    smallWindow(this, "frmShadow", "Shadow RAM viewer", 6840, 6240);
    Label2 = label(this, "Label2", "Updates    Old          New        Time", TwipsRect(120, 120, 4800, 255));
    Text2 = placed(new QPlainTextEdit(this), "Text2", TwipsRect(120, 400, 4800, 3600));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setTabStopDistance(platform::Twips(780));  // the columns under the heading
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text2->setReadOnly(true);  // the records as read; copied whole by "Copy to Clipboard"
    Command1 = button(this, "Command1", "Display Data", TwipsRect(5040, 400, 1680, 375));
    Command2 = button(this, "Command2", "Copy to Clipboard", TwipsRect(5040, 880, 1680, 375));
    Label1 = label(this, "Label1", "RAM address 0-84", TwipsRect(120, 4200, 1500, 255));
    Text1 = box(this, "Text1", TwipsRect(1680, 4170, 600, 315), "0");
    Command3 = button(this, "Command3", "Display", TwipsRect(2400, 4140, 1200, 375));
    // Binds the record number box to its rule and to the button that uses the number;
    // Command3_Click reads the box through NumberBox as well.
    NumberBox::Attach(Text1, ShadowRam::RecordRule(), {Command3});
    Label5 = label(this, "Label5", "Hex", TwipsRect(1680, 4620, 1080, 255));
    Label6 = label(this, "Label6", "Binary", TwipsRect(2880, 4620, 1200, 255));
    Label3 = label(this, "Label3", "Old value", TwipsRect(120, 4950, 1500, 255));
    Text3 = box(this, "Text3", TwipsRect(1680, 4920, 1080, 315));
    Text4 = box(this, "Text4", TwipsRect(2880, 4920, 1200, 315));
    Label4 = label(this, "Label4", "New value", TwipsRect(120, 5340, 1500, 255));
    Text5 = box(this, "Text5", TwipsRect(1680, 5310, 1080, 315));
    Text6 = box(this, "Text6", TwipsRect(2880, 5310, 1200, 315));
    Label7 = label(this, "Label7", "Time Changed", TwipsRect(120, 5730, 1500, 255));
    Text7 = box(this, "Text7", TwipsRect(1680, 5700, 2400, 315));
    Command4 = button(this, "Command4", "Exit", TwipsRect(5040, 5700, 1680, 375));
    // The record's values as the detail shows them: for reading (and copying) only.
    for (QLineEdit* shown : {Text3, Text4, Text5, Text6, Text7}) shown->setReadOnly(true);
    connect(Command1, &QPushButton::clicked, this, &frmShadow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmShadow::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmShadow::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmShadow::Command4_Click);
}

frmShadow* frmShadow::ShowWindow(QWidget* parent) { return showOne(viewer(), parent); }

// Null when no viewer exists; unlike ShowWindow it creates none.
frmShadow* frmShadow::loaded() { return viewer(); }

void frmShadow::setButtonsEnabled(bool enabled) {
    for (QPushButton* b : {Command1, Command2, Command3, Command4}) b->setEnabled(enabled);
}

void frmShadow::closeEvent(QCloseEvent* event) {
    // Qt defers the deletion on close, so the object can outlive its closing and a QPointer to it
    // would still be set. This flag tells a waiting read that the window is gone.
    closed_ = true;
    QWidget::closeEvent(event);
}

void frmShadow::Command1_Click() {
    // reading_ keeps a second read from starting while the first one waits, even if the slot is
    // called directly instead of through the disabled button.
    if (reading_ || !LinkGate::Pass()) return;
    reading_ = true;
    setButtonsEnabled(false);
    // Each fetch waits with window events running; the window may close during it.
    const QPointer<frmShadow> self(this);
    for (int b = ShadowRam::kFirstBlock; b < ShadowRam::kFirstBlock + ShadowRam::kBlockCount; ++b) {
        // Cleared before each fetch, so a true left by the previous block does not carry over into
        // this one.
        BlockDefsAndFuncs::BlockReceived = false;
        const bool fetched = BlockDefsAndFuncs::FetchBlock(std::uint8_t(b));
        if (!self || closed_) return;  // abandoned with the window; the image keeps its contents
        if (!fetched) {
            // Nothing has been copied yet, so a failure at any block leaves the previous image and
            // list standing. The window may go while the message is open, hence the test that
            // follows.
            MsgBox(QStringLiteral("Unable to get Datalogger data "), MsgButtons::Ok);
            if (!self) return;
            reading_ = false;
            setButtonsEnabled(true);
            return;
        }
    }
    // Reached only after the whole run of blocks has been fetched, so a run that stops half way
    // does not replace the image.
    ShadowRam::CopyFromBlocks(BlockDefsAndFuncs::BlockDat);
    UtilityFuncs::ReadActuatorClock();  // a failed read leaves the last clock record
    // Belongs to the image just copied, not to this window. It is stored before the test below so
    // that a viewer opened later finds the matching time even when this one was closed during the
    // clock read.
    ShadowRam::ShadowReadTime = QDateTime::currentDateTime();
    if (!self || closed_) return;
    Text2->setPlainText(ShadowRam::ListText(GlobalsAndDefs::ClockSync.ClockCount, ShadowRam::ShadowReadTime));
    reading_ = false;
    setButtonsEnabled(true);
}

void frmShadow::Command2_Click() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // toPlainText separates lines with a bare line feed, while Windows text expects CR LF; the
    // list itself stays unchanged because the replacement works on a copy.
    clipboard->setText(Text2->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void frmShadow::Command3_Click() {
    // Without a usable number in the box nothing is written, and the detail keeps the record shown
    // before.
    const std::optional<double> n = NumberBox::Read(Text1);
    if (!n) return;
    const ShadowRam::Record r = ShadowRam::RecordAt(int(*n));
    Text3->setText(QString::number(r.oldValue));
    Text4->setText(UtilityFuncs::ByteToBinary(r.oldValue));
    Text5->setText(QString::number(r.newValue));
    Text6->setText(UtilityFuncs::ByteToBinary(r.newValue));
    // Takes the same clock count and read time as the list, so a record's time agrees in both
    // places as long as no newer clock read has come between.
    Text7->setText(ShadowRam::ChangeTime(r, GlobalsAndDefs::ClockSync.ClockCount, ShadowRam::ShadowReadTime));
}

void frmShadow::Command4_Click() { close(); }

// --- The SRAM fill window ---

frmSRAMfill::frmSRAMfill(QWidget* parent) : QWidget(parent) {
    smallWindow(this, "frmSRAMfill", "SRAM Fill", 4260, 1560);
    label(this, "Label1", "Start Block:", TwipsRect(120, 120, 1200, 255));
    label(this, "Label2", "End Block: ", TwipsRect(1500, 120, 1200, 255));
    label(this, "Label3", "Fill Value: ", TwipsRect(2880, 120, 1200, 255));
    // The entries are hexadecimal text: the defaults cover blocks 00 to 7F, which is 0 to 127,
    // with the value FF.
    Text1 = box(this, "Text1", TwipsRect(120, 420, 1200, 315), "00");
    Text2 = box(this, "Text2", TwipsRect(1500, 420, 1200, 315), "7F");
    Text3 = box(this, "Text3", TwipsRect(2880, 420, 1200, 315), "FF");
    cmdFill = button(this, "cmdFill", "Fill", TwipsRect(120, 960, 1200, 375));
    cmdExit = button(this, "cmdExit", "Exit", TwipsRect(2880, 960, 1200, 375));
    // The three boxes are attached to cmdFill, and cmdFill_Click asks AllAccepted about that same
    // button before it converts the entries.
    NumberBox::Attach(Text1, SramFill::StartRule(), {cmdFill});
    NumberBox::Attach(Text2, SramFill::EndRule(), {cmdFill});
    NumberBox::Attach(Text3, SramFill::ValueRule(), {cmdFill});
    connect(cmdFill, &QPushButton::clicked, this, &frmSRAMfill::cmdFill_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmSRAMfill::cmdExit_Click);
}

frmSRAMfill* frmSRAMfill::ShowWindow(QWidget* parent) { return showOne(filler(), parent); }

frmSRAMfill* frmSRAMfill::loaded() { return filler(); }

void frmSRAMfill::closeEvent(QCloseEvent* event) {
    // cmdFill_Click tests this after its request, as the viewer does after a fetch.
    closed_ = true;
    QWidget::closeEvent(event);
}

// Sends one fill request and waits for the answer. The gate and the entries are checked before the
// window is changed, so a refusal leaves buttons and cursor as they were.
void frmSRAMfill::cmdFill_Click() {
    if (!LinkGate::Pass() || !NumberBox::AllAccepted(this, cmdFill)) return;
    const std::optional<SramFill::Request> fill =
        SramFill::FromEntries(Text1->text(), Text2->text(), Text3->text());
    if (!fill) return;  // cannot be: the boxes were accepted
    // With both buttons off, neither a second fill nor Exit can come in during the wait. The title
    // bar's close box still works, which is why closed_ is tested afterwards.
    cmdExit->setEnabled(false);
    cmdFill->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // The end goes out as the endPlusOne that FromEntries prepared, not as typed, so it must not
    // be adjusted again here.
    FuncRequest request = MakeRequest(SramFill::kFunction, fill->start, fill->endPlusOne, fill->value, 0);
    const QPointer<frmSRAMfill> self(this);
    const bool answered = ZRfunc(request);
    if (!self || closed_) return;  // closed while the request waited
    // Success is silent. After a failure the message comes first, then both outcomes share the
    // lines that restore the cursor and buttons; the second test of self covers a window destroyed
    // while the message was open.
    if (!answered) MsgBox(QStringLiteral("Failed to Fill SRAM"), MsgButtons::Ok, kWizardMode);
    if (!self) return;
    unsetCursor();
    cmdExit->setEnabled(true);
    cmdFill->setEnabled(true);
}

void frmSRAMfill::cmdExit_Click() { close(); }
