// The analogue positioner page's live monitor: Run starts it, and while it runs the timer reads
// the card's status and its demand and feedback registers every 500 ms; the rest of the page is
// locked against edits meanwhile.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/comms/LinkGate.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/pages/options/OptionPageWidgets.h"
#include "app/pages/options/TrevolantRules.h"
#include "app/pages/options/frmTrevolant.h"
#include "platform/MsgBox.h"
#include "platform/InputGate.h"

using namespace OptionPageWidgets;
using namespace TrevolantRules;

namespace {

constexpr int kGroupLeft = 120;
constexpr int kGroupWidth = kColumn4Width - 240;
constexpr int kBarLeft = 120;
constexpr int kBarWidth = kGroupWidth - 240;
constexpr int kPositionTop = 840;
constexpr int kPositionHeight = 2640;
constexpr int kStatusTop = kPositionTop + kPositionHeight + 120;

QFrame* group(QWidget* parent, const QString& name, const QString& title, int top, int height) {
    auto* back = place(new QFrame(parent), name, kGroupLeft, top, kGroupWidth, height);
    back->setFrameShape(QFrame::Box);
    label(back, name + QStringLiteral("_Title"), title, 120, 60, kGroupWidth - 240);
    return back;
}

const QString kRunStyle = QStringLiteral("QPushButton { background-color: rgb(192, 192, 0); }");
const QString kStopStyle = QStringLiteral("QPushButton { background-color: rgb(255, 0, 0); }");

}  // namespace

void frmTrevolant::buildMonitor() {
    fraMonitor = frame(this, QStringLiteral("fraMonitor"), QStringLiteral("Monitor"), kColumn4 + 60, 600,
                       kColumn4Width, 5280);
    cmdRunStop = button(fraMonitor, QStringLiteral("cmdRunStop"), QStringLiteral("Run"), 240, 300, 1200, 400);
    cmdRunStop->setStyleSheet(kRunStyle);

    // Two groups of bars in the same place: the shown one (demand and feedback of registers
    // 42/43 and 36/37) and one that is never shown (registers 26/27 and 28/29), which the poll
    // fills all the same.
    shpback[0] = group(fraMonitor, QStringLiteral("shpback_0"), QStringLiteral("Position"), kPositionTop, kPositionHeight);
    shpback[1] = group(fraMonitor, QStringLiteral("shpback_1"), QStringLiteral("Position"), kPositionTop, kPositionHeight);
    shpback[0]->hide();
    procDemand_ = MonitorBar::Build(shpback[1], {"Demand:", "lblProcDmd", "shpPosit_5", "shpPosit_4", "shpPpointer", "100%"},
                                    kBarLeft, 660, kBarWidth);
    procFeedback_ = MonitorBar::Build(shpback[1], {"Feedback:", "lblProcFb", "shpPosit_7", "shpPosit_6", "Shape2", "100%"},
                                      kBarLeft, 1620, kBarWidth);
    posDemand_ = MonitorBar::Build(shpback[0], {"Demand:", "lblPosDmd", "shpPosit_2", "shpPosit_1", "Shape3", "100%"},
                                   kBarLeft, 660, kBarWidth);
    posFeedback_ = MonitorBar::Build(shpback[0], {"Feedback:", "lblPosFb", "shpPosit_3", "shpPosit_0", "Shape1", "100%"},
                                     kBarLeft, 1620, kBarWidth);
    const int errorTop = 2280;
    label(shpback[1], QStringLiteral("lblProcErr_Caption"), QStringLiteral("Error"), kBarLeft, errorTop, 1200);
    lblProcErr = label(shpback[1], QStringLiteral("lblProcErr"), QStringLiteral("?"), kBarLeft + 1260, errorTop,
                       kBarWidth - 1260);
    label(shpback[0], QStringLiteral("lblPosErr_Caption"), QStringLiteral("Error"), kBarLeft, errorTop, 1200);
    lblPosErr = label(shpback[0], QStringLiteral("lblPosErr"), QStringLiteral("?"), kBarLeft + 1260, errorTop,
                      kBarWidth - 1260);
    for (QLabel* error : {lblProcErr, lblPosErr}) error->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    std::tie(lblProcDmd, lblProcFb, lblPosDmd, lblPosFb) =
        std::tuple(procDemand_.value, procFeedback_.value, posDemand_.value, posFeedback_.value);
    std::tie(shpPosit[0], shpPosit[1], shpPosit[2], shpPosit[3]) =
        std::tuple(posFeedback_.fill, posDemand_.fill, posDemand_.track, posFeedback_.track);
    std::tie(shpPosit[4], shpPosit[5], shpPosit[6], shpPosit[7]) =
        std::tuple(procDemand_.fill, procDemand_.track, procFeedback_.fill, procFeedback_.track);

    shpback[2] = group(fraMonitor, QStringLiteral("shpback_2"), QStringLiteral("Status"), kStatusTop, 1500);
    const std::pair<const char*, QLabel**> rows[] = {{"Operate Mode:", &lblStatOpMode},
                                                     {"Motion Inhibit:", &lblStatMIT},
                                                     {"Input:", &lblStatInput},
                                                     {"Request:", &lblStatReq}};
    const char* const names[] = {"lblStatOpMode", "lblStatMIT", "lblStatInput", "lblStatReq"};
    for (int k = 0; k < 4; ++k) {
        const int top = 330 + k * 270;
        const QString name = QString::fromLatin1(names[k]);
        label(shpback[2], name + QStringLiteral("_Caption"), QString::fromLatin1(rows[k].first), 120, top, 1320);
        *rows[k].second = label(shpback[2], name, QStringLiteral("?"), 1440, top, kGroupWidth - 1560);
    }

    tmrMonitorLoop = new QTimer(this);
    tmrMonitorLoop->setObjectName(QStringLiteral("tmrMonitorLoop"));
    tmrMonitorLoop->setInterval(kMonitorIntervalMs);
    connect(tmrMonitorLoop, &QTimer::timeout, this, &frmTrevolant::tmrMonitorLoop_Timer);
    tmrMonitorLoop->start();  // runs while the page is loaded; polls only while the monitor runs
    connect(cmdRunStop, &QPushButton::clicked, this, &frmTrevolant::cmdRunStop_Click);
    // What the monitor shows was read over the link of its time, and its run was started there.
    LinkGate::OnNewLink(fraMonitor, [this] { ClearMonitor(); });
}

void frmTrevolant::ClearMonitor() {
    // Quietly: the alert line goes back to its own first text at the same time.
    if (Monitoring()) {
        setRunStop(false);
        EnableTrevolantControls(true);
    }
    for (const MonitorBar* bar : {&procDemand_, &procFeedback_, &posDemand_, &posFeedback_}) bar->Clear();
    for (QLabel* value : {lblProcErr, lblPosErr, lblStatOpMode, lblStatMIT, lblStatInput, lblStatReq})
        value->setText(QStringLiteral("?"));
}

bool frmTrevolant::Monitoring() const { return cmdRunStop && cmdRunStop->text() == QLatin1String("Stop"); }

void frmTrevolant::setRunStop(bool running) {
    cmdRunStop->setText(running ? QStringLiteral("Stop") : QStringLiteral("Run"));
    cmdRunStop->setStyleSheet(running ? kStopStyle : kRunStyle);
    // Stop works while a poll waits for its replies; Run starts nothing inside another command.
    platform::KeepUsableInWaits(cmdRunStop, running);
}

void frmTrevolant::cmdRunStop_Click() {
    if (Monitoring())
        StopTrevolantMonitor();
    else if (PassToMonitorCard())
        StartTrevolantMonitor();
}

void frmTrevolant::StartTrevolantMonitor() {
    setRunStop(true);
    EnableTrevolantControls(false);
    lblAlert->setText(QStringLiteral("Monitoring Trevolant Status"));
}

// Stopping leaves the poll's own flag alone: a poll still waiting for a reply clears it when it
// ends, so Run pressed again meanwhile cannot start a second poll beside it.
void frmTrevolant::StopTrevolantMonitor() {
    setRunStop(false);
    EnableTrevolantControls(true);
    lblAlert->setText(QStringLiteral("Monitoring Stopped"));
}

void frmTrevolant::tmrMonitorLoop_Timer() {
    if (!Monitoring() || TrevolantMonitorBusy) return;
    // Each poll passes the gate as a command does: a lost link ends the monitoring quietly (the
    // loss has been told once already).
    if (!LinkGate::Pass()) return StopTrevolantMonitor();
    TrevolantMonitorBusy = true;
    const LinkGate::Origin link = LinkGate::Origin::ThisLink();
    const auto slot = CommFuncs::Integer(WriteChannel());
    CommFuncs::Byte status = 0, lost = 0;
    std::array<std::array<CommFuncs::Byte, 3>, std::size(kThreeByteReads)> r{};
    bool ok = CommFuncs::PeekOption1Byte(kStatusRegister, status, slot) &&
              CommFuncs::PeekOption1Byte(kSignalLostRegister, lost, slot);
    for (std::size_t k = 0; ok && k < r.size(); ++k)
        ok = CommFuncs::PeekOption3Bytes(CommFuncs::Byte(kThreeByteReads[k]), r[k][0], r[k][1], r[k][2], slot);
    TrevolantMonitorBusy = false;
    // A new link came while the poll waited: it ended the run, and what was read is not its actuator's.
    if (!(link == LinkGate::Origin::ThisLink())) return;
    if (!ok) {
        StopTrevolantMonitor();
        platform::MsgBox(QStringLiteral("Error in ZR retrieved data"), platform::MsgButtons::Ok,
                         QStringLiteral("ZR-Kestrix"));
        return;
    }
    // r[2] is registers 26-28, r[3] 28-30, r[4] 42-44, r[5] 36-38: low byte first.
    // The percent of read k's register pair, shown on its bar and label.
    const auto ShowPercentBar = [&r](const MonitorBar& bar, std::size_t k) {
        const double percent = TenthsPairToPercent(r[k][0], r[k][1]);
        bar.Show(percent, 100.0);
        return percent;
    };
    const double posDemand = ShowPercentBar(posDemand_, 2), posFeedback = ShowPercentBar(posFeedback_, 3);
    const double demand = ShowPercentBar(procDemand_, 4), feedback = ShowPercentBar(procFeedback_, 5);
    lblPosErr->setText(DifferenceText(posDemand - posFeedback));
    lblProcErr->setText(DifferenceText(feedback - demand));
    lblStatOpMode->setText(OperateModeText(status));
    if (const auto input = InputText(status, lost)) lblStatInput->setText(*input);
    lblStatMIT->setText(MotionInhibitStatusText(status));
    lblStatReq->setText(RequestText(status));
}
