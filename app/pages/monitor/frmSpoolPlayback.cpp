// The event monitor's playback of a loaded spool file or data log: the step buttons, the slider,
// the replay timer, the zero mark, and the jump to the next or previous change of a chosen
// status signal. The rules are PlaybackNavigation's and PlaybackRules'; here they meet the
// controls.
#include <QFrame>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <climits>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/JumpDat.h"
#include "app/common/SpoolDefs.h"
#include "app/comms/BlockFuncs.h"
#include "app/pages/monitor/PlaybackRules.h"
#include "app/pages/monitor/dlgJumpCondition.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/monitor/frmSpoolWidgets.h"
#include "app/session/ClickLabel.h"
#include "platform/Beep.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

using platform::TwipsRect;
using namespace SpoolPage;
using PlaybackNavigation::Direction;
using PlaybackNavigation::Move;

namespace {

constexpr int kReplayMs = 250;
constexpr QRgb kTeal = 0x00C0C0;
constexpr QRgb kRed = 0xFF0000;
// The number a failed display reports when the record is not in the file: reading past its end.
constexpr int kReadPastEnd = 62;
const QString kNoJumpCondition = QStringLiteral("No Jump Condition Selected");
const QString kNoPointer = QStringLiteral("No pointer data (Block E0 missing)");

void paintButton(QPushButton* b, QRgb colour) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, QColor::fromRgb(colour));
    b->setPalette(p);
    b->setAutoFillBackground(true);
}

bool pointerMissing() {
    const auto& pointer = BlockDefsAndFuncs::BlockDat.DatalogPointer;
    return pointer[0] == 0 && pointer[1] == 0 && pointer[2] == 0;
}

QFrame* shape(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* f = placed(new QFrame(parent), name, geometry);
    f->setFrameShape(QFrame::Box);
    return f;
}

}  // namespace

// --- Layout ---

void frmSpool::buildPlayback() {
    // The step buttons, slider, replay and mark take the place of the Real Time and Get Datalog
    // controls, which View File hides.
    shpReplay = shape(this, QStringLiteral("shpReplay"), TwipsRect(120, 1760, 3300, 1180));
    const std::tuple<QPushButton**, const char*, const char*, void (frmSpool::*)()> steps[] = {
        {&cmdJumpBack, "cmdJumpBack", "<<", &frmSpool::cmdJumpBack_Click},
        {&cmdBack, "cmdBack", "<", &frmSpool::cmdBack_Click},
        {&cmdNext, "cmdNext", ">", &frmSpool::cmdNext_Click},
        {&cmdJumpForwards, "cmdJumpForwards", ">>", &frmSpool::cmdJumpForwards_Click}};
    int left = 60;
    for (const auto& [member, name, caption, handler] : steps) {
        *member = button(shpReplay, QLatin1String(name), QLatin1String(caption), TwipsRect(left, 40, 765, 375));
        connect(*member, &QPushButton::clicked, this, handler);
        left += 795;
    }
    sldPlayback = placed(new QSlider(Qt::Horizontal, shpReplay), QStringLiteral("sldPlayback"), TwipsRect(60, 460, 3180, 300));
    sldPlayback->setMinimum(1);
    sldPlayback->setSingleStep(1);
    connect(sldPlayback, &QSlider::valueChanged, this, &frmSpool::sldPlayback_Change);
    cmdRunStop = button(shpReplay, QStringLiteral("cmdRunStop"), QStringLiteral("Re&play"), TwipsRect(60, 800, 1560, 340));
    cmdMarkZero = button(shpReplay, QStringLiteral("cmdMarkZero"), QStringLiteral("Mark"), TwipsRect(1680, 800, 1560, 340));
    paintButton(cmdRunStop, kTeal);
    paintButton(cmdMarkZero, kTeal);
    connect(cmdRunStop, &QPushButton::clicked, this, &frmSpool::cmdRunStop_Click);
    connect(cmdMarkZero, &QPushButton::clicked, this, &frmSpool::cmdMarkZero_Click);
    tmrReplay = new QTimer(this);
    tmrReplay->setObjectName(QStringLiteral("tmrReplay"));
    tmrReplay->setInterval(kReplayMs);
    connect(tmrReplay, &QTimer::timeout, this, &frmSpool::tmrReplay_Timer);

    Shape6 = shape(this, QStringLiteral("Shape6"), TwipsRect(120, 2980, 3300, 715));
    cmdJumpPrevious = button(Shape6, QStringLiteral("cmdJumpPrevious"), QStringLiteral("&Back"), TwipsRect(60, 40, 1000, 340));
    cmdJumpNext = button(Shape6, QStringLiteral("cmdJumpNext"), QStringLiteral("&Next"), TwipsRect(1120, 40, 1000, 340));
    cmdSetJump = button(Shape6, QStringLiteral("cmdSetJump"), QStringLiteral("&Jump Select"), TwipsRect(2180, 40, 1060, 340));
    lblJump = placed(new ClickLabel(kNoJumpCondition, Shape6), QStringLiteral("lblJump"), TwipsRect(60, 420, 3180, 255));
    connect(cmdJumpPrevious, &QPushButton::clicked, this, &frmSpool::cmdJumpPrevious_Click);
    connect(cmdJumpNext, &QPushButton::clicked, this, &frmSpool::cmdJumpNext_Click);
    connect(cmdSetJump, &QPushButton::clicked, this, &frmSpool::cmdSetJump_Click);
    connect(lblJump, &ClickLabel::clicked, this, &frmSpool::cmdSetJump_Click);
}

void frmSpool::ShowPlaybackControls(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdBack, cmdNext, cmdJumpBack, cmdJumpForwards, cmdRunStop, shpReplay, sldPlayback,
                                                      lbl1stEvent, lblLastEvent, cmdMarkZero, cmdJumpNext, cmdJumpPrevious, cmdSetJump,
                                                      Shape6, lblJump})
        w->setVisible(visible);
    cmdViewLCDPanel->setVisible(GlobalsAndDefs::MainSoftwareType < 4);
    if (visible) {
        ShowJumpCondition();
    } else {
        lblEvent->setText(QStringLiteral("0"));
        lblTime->setText(kTimeDesign);
    }
}

void frmSpool::ShowJumpCondition() {
    const int bit = JumpDat::JumpBit;
    lblJump->setText(bit >= 0 && bit < JumpDat::kJumpConditionCount ? JumpDat::JumpConditionNames[std::size_t(bit)] : kNoJumpCondition);
}

// The readers' last step once PlaybackLast is known: the last-record label, the slider's range
// and large step, the controls (hidden for fewer than two records), and record 1 current.
void frmSpool::SetUpPlayback() {
    lblLastEvent->setText(QString::number(PlaybackLast));
    if (PlaybackLast < 2) {
        ShowPlaybackControls(false);
    } else {
        const QSignalBlocker quiet(sldPlayback);
        sldPlayback->setMaximum(int(std::min<long long>(PlaybackLast, INT_MAX)));
        ShowPlaybackControls(true);
        sldPlayback->setPageStep(PlaybackRules::SliderLargeStep(PlaybackLast));
    }
    PlaybackIndex = 1;
}

// --- Showing the current record ---

// The slider follows the index; an index outside the slider's range becomes its minimum. The
// slider is moved quietly, so the record is shown once.
void frmSpool::showIndexOnSlider() {
    if (sldPlayback->value() != PlaybackIndex) {
        const QSignalBlocker quiet(sldPlayback);
        if (PlaybackIndex >= sldPlayback->minimum() && PlaybackIndex <= sldPlayback->maximum()) {
            sldPlayback->setValue(int(PlaybackIndex));
        } else {
            sldPlayback->setValue(sldPlayback->minimum());
            PlaybackIndex = sldPlayback->minimum();
        }
    }
    lblEvent->setText(QString::number(PlaybackIndex));
}

// A record that cannot be shown stops the replay before the message, so that no tick runs while
// the message waits for its answer.
void frmSpool::displayFailed(int errorNumber) {
    StopReplay();
    platform::MsgBox(QStringLiteral("Error can't update display: %1").arg(errorNumber), platform::MsgButtons::Ok, kProgramTitle);
}

void frmSpool::ShowSpoolRecord() {
    showIndexOnSlider();
    SpoolRecord record;
    if (!reader_.ReadRecord(PlaybackIndex, record)) return displayFailed(kReadPastEnd);
    SpoolDefs::SpoolDat = record;
    ShowRecordPanels(false, FileKind == 1 && GlobalsAndDefs::MainSoftwareType <= 3);
}

void frmSpool::ShowDatalogEvent() {
    showIndexOnSlider();
    if (pointerMissing()) {
        setStatusText(kNoPointer);
        return displayFailed(0);
    }
    const auto& pointer = BlockDefsAndFuncs::BlockDat.DatalogPointer;
    BlockDefsAndFuncs::UnpackDatalogRecord(std::int16_t(PlaybackRules::EventIndexToNumber(PlaybackIndex, pointer)));
    ShowRecordPanels(false, false);  // events are never drawn on the virtual display
}

void frmSpool::ShowCurrentRecord() {
    if (FileKind == 2)
        ShowDatalogEvent();
    else
        ShowSpoolRecord();
}

// --- Moving through the file ---

void frmSpool::stepTo(Move move) {
    const PlaybackNavigation::Step step = PlaybackNavigation::StepIndex(move, PlaybackIndex, PlaybackLast);
    if (step.beep) platform::Beep();
    PlaybackIndex = step.index;
    ShowCurrentRecord();
}

void frmSpool::cmdBack_Click() { stepTo(Move::Back); }
void frmSpool::cmdNext_Click() { stepTo(Move::Next); }
void frmSpool::cmdJumpBack_Click() { stepTo(Move::JumpBack); }
void frmSpool::cmdJumpForwards_Click() { stepTo(Move::JumpForwards); }
void frmSpool::tmrReplay_Timer() { stepTo(Move::ReplayTick); }

void frmSpool::sldPlayback_Change(int value) {
    if (txtFileName->text() == kNoFile) {
        platform::Beep();
        return;
    }
    PlaybackIndex = value;
    ShowCurrentRecord();
}

bool frmSpool::ReplayRunning() const { return tmrReplay->isActive(); }

void frmSpool::StopReplay() {
    tmrReplay->stop();
    cmdRunStop->setText(QStringLiteral("Replay"));
    paintButton(cmdRunStop, kTeal);
}

void frmSpool::EndPlayback() {
    StopReplay();
    ClearMark();
}

void frmSpool::cmdRunStop_Click() {
    if (ReplayRunning()) return StopReplay();
    tmrReplay->start();
    cmdRunStop->setText(QStringLiteral("Stop"));
    paintButton(cmdRunStop, kRed);
}

// --- Zero mark ---

void frmSpool::ClearMark() {
    MarkTime = 0;
    cmdMarkZero->setText(QStringLiteral("Mark"));
    paintButton(cmdMarkZero, kTeal);
}

void frmSpool::cmdMarkZero_Click() {
    if (cmdMarkZero->text() == QLatin1String("Clear")) {
        ClearMark();
    } else {
        paintButton(cmdMarkZero, kRed);
        cmdMarkZero->setText(QStringLiteral("Clear"));
        if (const auto mark = PlaybackNavigation::MarkTimeOf(FileKind, SpoolDefs::SpoolDat, GlobalsAndDefs::MainSoftwareType))
            MarkTime = *mark;
        else
            platform::MsgBox(QStringLiteral("ERROR 97374512 - attempt to mark zero while not in playback mode"), platform::MsgButtons::Ok,
                             kProgramTitle);
    }
    ShowEventAndTime(false);
}

// --- Jump to a change of a signal ---

void frmSpool::cmdSetJump_Click() {
    dlgJumpCondition dialog(this);
    dialog.exec();
    ShowJumpCondition();
}

bool frmSpool::GetJumpBit() {
    const PlaybackNavigation::SignalState state = PlaybackNavigation::JumpSignalState(SpoolDefs::SpoolDat, JumpDat::JumpBit);
    if (state.fault) platform::MsgBox(*state.fault, platform::MsgButtons::Ok, kProgramTitle);
    return state.set;
}

void frmSpool::cmdJumpNext_Click() { jumpButton(Direction::Forwards); }
void frmSpool::cmdJumpPrevious_Click() { jumpButton(Direction::Backwards); }

void frmSpool::jumpButton(Direction direction) {
    if (ReplayRunning()) {
        StopReplay();
        platform::MsgBox(QStringLiteral("Playback stopped for jump mode"), platform::MsgButtons::Ok, kProgramTitle);
    }
    if (JumpDat::JumpBit == JumpDat::kNoJumpBit) {
        platform::MsgBox(QStringLiteral("Please select a jump condition first"), platform::MsgButtons::Ok, kProgramTitle);
        return cmdSetJump_Click();
    }
    search(direction);
}

void frmSpool::JumpToNextChange() { search(Direction::Forwards); }
void frmSpool::JumpToPreviousChange() { search(Direction::Backwards); }

// The chosen signal's state in record i, loaded into SpoolDat; no value when it cannot be read.
std::optional<bool> frmSpool::stateOfRecord(long long i) {
    if (FileKind == 2) {
        BlockDefsAndFuncs::UnpackDatalogRecord(
            std::int16_t(PlaybackRules::EventIndexToNumber(i, BlockDefsAndFuncs::BlockDat.DatalogPointer)));
    } else {
        SpoolRecord record;
        if (!reader_.ReadRecord(i, record)) return std::nullopt;
        SpoolDefs::SpoolDat = record;
    }
    return PlaybackNavigation::JumpSignalState(SpoolDefs::SpoolDat, JumpDat::JumpBit).set;
}

void frmSpool::search(Direction direction) {
    const int bit = JumpDat::JumpBit;
    // A choice that names no signal (a stored value out of range) is reported once, not once
    // for every record searched.
    if (bit < 0 || bit >= JumpDat::kJumpConditionCount) {
        GetJumpBit();
        return platform::Beep();
    }
    const bool current = GetJumpBit();
    if (FileKind == 2 && pointerMissing()) {
        setStatusText(kNoPointer);
        return platform::Beep();
    }
    // The search reads the records it looks at into SpoolDat; one that finds no change leaves
    // the record on view there again, for the Mark and the display that read it.
    const SpoolRecord onView = SpoolDefs::SpoolDat;
    const PlaybackNavigation::SearchResult result =
        PlaybackNavigation::FindChange(current, PlaybackIndex, PlaybackLast, direction, [this](long long i) { return stateOfRecord(i); });
    if (!result.found) SpoolDefs::SpoolDat = onView;
    if (result.failed) return platform::Beep();
    if (!result.found) {
        platform::MsgBox(PlaybackNavigation::NoChangeMessage(direction, JumpDat::JumpConditionNames[std::size_t(bit)], txtFileName->text()),
                         platform::MsgButtons::Ok, kProgramTitle);
        return;
    }
    PlaybackIndex = *result.found;
    ShowCurrentRecord();
}
