#pragma once
// The link dies part-way through a window's command: the simulated peer stops answering and the
// port reports an error, as when a USB adaptor is pulled out. A table of rows, one per command,
// each saying only how to open its window and run the command; the fixture runs each row from a
// whole link and checks the same things after every one: from the loss on, one box in all (the
// lost link's notice; no question, no second notice, no file dialog), no exchange tried and
// nothing sent after the loss, no file written, the window usable again, the link not left busy, and the command
// ended within one reply wait of the loss.
//
// The boxes are modal, as real ones: while one is up the event loop runs for a while, as for a
// user reading it, so timers fire and the port reports behind it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSerialPort>
#include <QTest>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <type_traits>

#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/config/ConfigFetch.h"
#include "app/config/OptionProbe.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/settingtool/frmSettingTool.h"
#include "app/session/Pages.h"
#include "sim/ActuatorDatalog.h"
#include "sim/ActuatorSim.h"
#include "sim/OptionCardDemo.h"
#include "sim/SettingToolSim.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TopLevelWindows.h"

// A link to a simulated peer that dies after a number of requests: the peer answers nothing
// more, and shortly after the port reports that its device has gone.
class DyingLink : public MemoryLink {
public:
    explicit DyingLink(sim::PeerSim& peer) : MemoryLink(peer), peer_(peer) {}

    int dieAfter = 1;
    int writes = 0;
    int writesAfterLoss = 0;
    QElapsedTimer sinceLoss;
    // Called as the port is about to report the loss.
    std::function<void()> onLoss;

    void writeBytes(const QByteArray& frame) override {
        if (LinkState::Lost()) ++writesAfterLoss;
        if (++writes != dieAfter) return MemoryLink::writeBytes(frame);
        peer_.faults().silentAlways = true;  // this request goes unanswered
        MemoryLink::writeBytes(frame);
        QTimer::singleShot(30, [this] { die(); });
    }

    // The peer goes silent and the port reports that its device has gone.
    void die() {
        peer_.faults().silentAlways = true;
        sinceLoss.start();
        if (onLoss) onLoss();
        LinkState::ReportPortError(QSerialPort::ResourceError);
    }

private:
    sim::PeerSim& peer_;
};

class LinkLoss;

struct LinkLossRow {
    const char* name;
    int dieAfter;  // the request after which the link dies
    // Opens the window, runs its command and returns whether the window is usable again.
    std::function<bool(LinkLoss&)> run;
    // The row talks to the setting tool instead of the actuator.
    bool tool = false;
};

class LinkLoss : public ::testing::Test {
protected:
    static constexpr int kTimeoutSteps = 100;  // one reply wait: 2 s

    void SetUp() override {
        language::SelectLanguage(1);
        CommDef::ConnectMode = 3;
        CommDef::LinkMode = 2;
        CommDef::UsbIrdaMode = true;
        CommDef::CommsTimeout = kTimeoutSteps;
        CommDef::CommsRetries = 3;
        CommsLinks::setSerialLinkFactory([this]() -> LinkTransport* { return active; });
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
        demoActuatorA();
        frmSettingTool::ReadBackWaitMs = 0;
        // A probe channel without a module costs a few steps, not a whole reply wait.
        OptionProbe::Timing quickProbe;
        quickProbe.startDelayMs = 1;
        quickProbe.optionTimeoutSteps = 5;
        quickProbe.pauseBetweenMs = 0;
        quickProbe.pauseAtEndMs = 0;
        OptionProbe::setTiming(quickProbe);
        boxes.readingMs = kReadingMs;
        for (DyingLink* l : {&link, &toolLink})
            l->onLoss = [this] {
                boxesAtLoss = boxes.messages.size();
                dialogsAtLoss = boxes.fileDialogs.size();
            };
    }
    void TearDown() override {
        deleteTopLevelWindows();
        Pages::reset();
        CommsLinks::reset();
        LinkState::reset();
        OptionProbe::reset();
        frmSettingTool::ReadBackWaitMs = 300;
        resetConfigurationState();
        language::reset();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }

    // Runs every row from a whole link, as after a log-in, and checks what it left.
    void runRows(std::initializer_list<LinkLossRow> rows) {
        for (const LinkLossRow& row : rows) {
            SCOPED_TRACE(row.name);
            LinkState::Clear();
            resetConfigurationState();
            GetAndSaveSettings::SettingsLoaded = false;
            CommDef::datawaiting = false;
            CommDef::CommsBusy = false;
            sim.faults().silentAlways = false;
            sim.model().channel3 = sim::OptionChannel{};
            sim.model().channel5 = sim::OptionChannel{};
            tool.faults().silentAlways = false;
            active = row.tool ? &toolLink : &link;
            DyingLink& dying = *active;
            dying.dieAfter = row.dieAfter;
            dying.writes = dying.writesAfterLoss = 0;
            dying.sinceLoss.invalidate();
            boxesAtLoss = 0;
            dialogsAtLoss = 0;
            boxes.messages.clear();
            boxes.answers.clear();
            boxes.fileAnswers.clear();
            boxes.fileDialogs.clear();
            boxes.whileFileDialogOpen = {};
            boxes.whileQuestionIsUp = {};
            boxes.whileMessageIsUp = {};
            for (const QString& f : writtenFiles()) QFile::remove(f);

            const bool usable = row.run(*this);
            const bool lost = dying.sinceLoss.isValid();
            // Bounded on the program's own clock: the waits it asked for after the loss.
            const long long waitedAfterLoss = LinkState::WaitedSinceLossMs();

            EXPECT_TRUE(LinkState::Lost());
            // Before the loss only the command's own questions; from the loss on every box counts,
            // questions included, and there is one: the notice.
            QStringList beforeLoss, afterLoss;
            for (std::size_t k = 0; k < boxes.messages.size(); ++k) {
                const platform::MsgBoxRequest& m = boxes.messages[k];
                if (k < boxesAtLoss) {
                    if (m.buttons == platform::MsgButtons::Ok) beforeLoss << m.text;
                } else {
                    afterLoss << m.text;
                }
            }
            EXPECT_TRUE(beforeLoss.isEmpty()) << "a message before the loss: " << beforeLoss.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(afterLoss, QStringList{LinkState::NoticeText()}) << afterLoss.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(boxes.fileDialogs.size(), dialogsAtLoss) << "no file dialog opens after the loss";
            EXPECT_EQ(LinkState::RefusedSinceLoss(), 0) << "no exchange is tried after the loss";
            EXPECT_EQ(dying.writesAfterLoss, 0) << "nothing is sent after the loss";
            for (const QString& f : writtenFiles()) EXPECT_FALSE(QFile::exists(f)) << "no file is written: " << f.toStdString();
            EXPECT_TRUE(usable) << "the window is usable again";
            EXPECT_FALSE(CommDef::CommsBusy);
            EXPECT_TRUE(lost) << "the link went part-way";
            EXPECT_LT(waitedAfterLoss, kTimeoutSteps * 20) << "ended within one reply wait of the loss";
            deleteTopLevelWindows();
            Pages::reset();
        }
    }

public:
    // Actuator A as the rows find it: version V205, the demonstration configuration and data log.
    void demoActuatorA() {
        sim.model().setVersion("V205");
        // Settings every page shows whole: a torque of 0, say, is a value a page leaves out,
        // and its Send is refused before the link could go.
        sim.model().fillDemoConfiguration();
        sim::FillDemoDatalog(sim);
    }

    // How long a box stays up: longer than a monitor's 500 ms poll, so one falls due behind it.
    static constexpr int kReadingMs = 700;

    // Where a command that saves is told to save, and the configuration file a data-log file
    // takes beside it.
    QString file() const { return session.env.filePath(QStringLiteral("out.dfg")); }
    QStringList writtenFiles() const { return {file(), session.env.filePath(QStringLiteral("out.ucf"))}; }

    // Dies `requests` requests from now: a command that first needs a whole link (a Send after
    // its Get) sets this before its part that the loss breaks.
    void dieAfterMore(int requests) { active->dieAfter = active->writes + requests; }

    // The link goes now, between commands; the notice it gives is read and closed, and the boxes
    // counted from here on are those of what the user does next.
    void loseNow() {
        active->dieAfter = 0;
        active->die();
        boxes.messages.clear();
        boxesAtLoss = 0;
    }
    std::size_t boxesAtLoss = 0;
    std::size_t dialogsAtLoss = 0;

    // The link goes while the command's next file dialog is up; the user reads the notice, then
    // clicks in the dialog (which starts the user's next action) and chooses `path`. What the
    // command said before its dialog is no part of the count.
    void loseWhileFileDialogIsUp(const QString& path) {
        boxes.fileAnswers.push_back(path);
        boxes.whileFileDialogOpen = [this] {
            boxes.whileFileDialogOpen = {};
            boxes.whileQuestionIsUp = {};
            boxes.messages.clear();
            active->dieAfter = 0;
            active->die();
            QWidget dialog;  // in place of the file dialog's window
            dialog.show();
            QTest::mouseClick(&dialog, Qt::LeftButton);
        };
    }
    // The link goes while the command's next message (a box with an OK button alone) is up; the
    // user reads the notice, then closes the message. What the command said before the loss is no
    // part of the count.
    void loseWhileMessageIsUp() {
        boxes.whileMessageIsUp = [this] {
            boxes.whileMessageIsUp = {};
            boxes.messages.clear();
            active->dieAfter = 0;
            active->die();
        };
    }
    // The link goes while the command's next question is up; the user reads the notice, then
    // gives the answer that goes on (Yes, or OK).
    void loseWhileQuestionIsUp(platform::MsgResult answer = platform::MsgResult::Yes) {
        boxes.answers.assign(4, answer);
        boxes.whileQuestionIsUp = [this] {
            boxes.whileQuestionIsUp = {};
            active->dieAfter = 0;
            active->die();
        };
    }
    // A file saved earlier, which a Get asks before replacing.
    QString earlierFile() const { return session.env.writeFile(QStringLiteral("earlier.dfg"), "an earlier log"); }
    // The same file as the user types its name in the save dialog: without the extension, which
    // the dialog adds.
    QString earlierFileTyped() const {
        const QString path = earlierFile();
        return path.left(path.size() - int(qstrlen(".dfg")));
    }

    MenuEnvironment session;
    sim::ActuatorSim sim;
    DyingLink link{sim};
    sim::SettingToolSim tool;
    DyingLink toolLink{tool};
    DyingLink* active = &link;
    MsgBoxRecorder boxes;
};

inline void linkLossClick(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

template <typename W>
W* linkLossShown(W* w) {
    w->show();
    return w;
}

// The torque calibration window, shown, with the status line of the page that opens it.
inline frmTorqueCal* linkLossTorqueCal() {
    auto* status = new QLabel;  // the page's status line, which the window writes
    auto* window = linkLossShown(new frmTorqueCal(status));
    status->setParent(window);
    return window;
}

// The service notes' texts as a Get Settings over the link now up leaves them, without its
// requests: the rows' requests are those of the Send.
inline void linkLossNotesReadOverThisLink() {
    ReadImageTexts(QStringLiteral("..."), LinkGate::Origin::ThisLink());
    GetAndSaveSettings::SettingsLoaded = true;
}

// What a row fits into the simulated actuator (an option card) before its window opens.
using LinkLossFit = std::function<void(sim::ActuatorModel&)>;

// The option cards and modules the rows fit, on channel 3 (the part-turn drive on channel 5).
inline void linkLossFitCorvasc(sim::ActuatorModel& m) { sim::FitCorvascCard(m, 3); }
inline void linkLossFitProfibus(sim::ActuatorModel& m) { sim::FitProfibusCard(m, 3); }
inline void linkLossFitDeviceNet(sim::ActuatorModel& m) { sim::FitDeviceNetCard(m.channel3); }
inline void linkLossFitModbus(sim::ActuatorModel& m) { sim::FitModbusCard(m.channel3); }
inline void linkLossFitTrevolant(sim::ActuatorModel& m) { sim::FitTrevolantCard(m, 3); }
inline void linkLossFitVesk(sim::ActuatorModel& m) { sim::FitVeskModule(m.channel3, 1); }
inline void linkLossFitPartTurn(sim::ActuatorModel& m) { sim::FitPartTurnDrive(m); }

// The common row: opens a new W, clicks its command button, and the window is usable again when
// the button is enabled. W is named (the button may be a member of its base).
template <typename W, typename M>
LinkLossRow linkLossClickRow(const char* name, int dieAfter, M button, LinkLossFit fit = {}) {
    return {name, dieAfter, [=](LinkLoss& f) {
                if (fit) fit(f.sim.model());
                auto* w = linkLossShown(new W);
                f.boxes.messages.clear();  // what the window said of the settings it opened with
                linkLossClick(w->*button);
                return (w->*button)->isEnabled();
            }};
}

// A row whose command needs the page's Get first (a Send, a card's test command): the Get on a
// whole link, then the link dies `requests` requests into the command, whose question is
// answered Yes. Usable again when both buttons are enabled.
// A row for a command the user clicks after the link has gone: the window opened (and its Get
// done, when `get` is given) on a whole link, then the loss, then the click. Every question is
// answered Yes, so a question asked before the gate shows up as a box and lets the command on.
template <typename W, typename G, typename C>
LinkLossRow linkLossAfterLossRow(const char* name, G get, C command, LinkLossFit fit = {}) {
    return {name, 1000, [=](LinkLoss& f) {
                if (fit) fit(f.sim.model());
                auto* w = linkLossShown(new W);
                if constexpr (!std::is_null_pointer_v<G>) linkLossClick(w->*get);
                f.loseNow();
                f.boxes.answers.assign(4, platform::MsgResult::Yes);
                linkLossClick(w->*command);
                return (w->*command)->isEnabled();
            }};
}

template <typename W, typename G, typename C>
LinkLossRow linkLossAfterGetRow(const char* name, int requests, G get, C send, LinkLossFit fit = {}) {
    return {name, 1000, [=](LinkLoss& f) {
                if (fit) fit(f.sim.model());
                auto* w = linkLossShown(new W);
                linkLossClick(w->*get);
                f.boxes.messages.clear();  // what the Get said on the whole link
                f.dieAfterMore(requests);
                f.boxes.answers.push_back(platform::MsgResult::Yes);
                linkLossClick(w->*send);
                return (w->*send)->isEnabled() && (w->*get)->isEnabled();
            }};
}
