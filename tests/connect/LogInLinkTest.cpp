// Log In by connection choice and target: the state it leaves (LinkMode, UsbIrdaMode,
// ConnectMode, the link window) and its status lines; Log Out of those links, and what a fetch
// does once a modem call is down. Serial IrDA runs the IrDA link window on a fake stack; USB
// IrDA and the modem log in through the real serial link window to a simulated actuator or
// setting tool on a pseudo-terminal, the modem with a simulated modem in front.
#include "tests/connect/ConnectFixture.h"

#include <QAbstractButton>
#include <QSerialPort>
#include <QTest>

#include "app/comms/LinkGate.h"
#include "app/pages/configuration/ConfigureSend.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/config/OptionProbe.h"
#include "app/pages/settingtool/frmVeskSettingTool.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/comms/LinkState.h"
#include "app/comms/ModemCall.h"
#include "app/pages/monitor/frmCorchat.h"
#include "app/pages/settingtool/frmSettingTool.h"
#include "platform/EventWait.h"
#include "sim/ModemSim.h"
#include "tests/support/LosingLink.h"

namespace {

QStringList lines(const QLabel* label) { return label->text().split(QStringLiteral("\r\n")); }

// The most a test waits for something the simulated line does at once (a loss, a hang-up): the
// wait ends when it happens, and the bound leaves room for a loaded machine.
constexpr int kLineEventWaitMs = 20000;

class LogInLink : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        writeStandardUsers();
        setStored("Dongle Type", "2");
        probeTiming = OptionProbe::timing();
    }
    void TearDown() override {
        OptionProbe::setTiming(probeTiming);
        LinkTest::TearDown();
    }

    // A Get's option probe without its pauses; a channel without a card costs half a second.
    static void quickOptionProbe() {
        OptionProbe::setTiming({.startDelayMs = 0, .versionTimeoutSteps = 50, .optionTimeoutSteps = 25,
                                .pauseBetweenMs = 0, .pauseAtEndMs = 0});
    }
    OptionProbe::Timing probeTiming;

    // The window with the given connection option and target chosen, as the user does it.
    frmConnect& openWith(int mode, bool settingTool) {
        frmConnect& w = open();
        w.optMode[3]->click();  // the target's frame shows with the USB IrDA option
        w.OptConMode[settingTool ? 1 : 0]->click();
        w.optMode[mode]->click();
        boxes.messages.clear();
        return w;
    }
    static QStringList userLines(const char* user, const QString& type) {
        return {QStringLiteral("User: ") + QLatin1String(user), QStringLiteral("Log-in successful"),
                QStringLiteral("User Type: ") + type};
    }
    static QStringList respondingLines() {
        return {QStringLiteral("Connect Mode: On Line - Actuator Responding"), QStringLiteral("Port: COM3"),
                QStringLiteral("Ready - actuator connected")};
    }
};

// --- Serial IrDA ---

TEST_F(LogInLink, SerialIrDAStartsTheStackAndWaitsWithTheControlsDisabled) {
    frmConnect& w = openWith(1, false);
    bool disabledDuringWait = false;
    QString statusDuringWait;
    // Posted now, handled at the first event pump, which is the wait: a timer racing the short
    // wait could lose on a loaded machine.
    QTimer::singleShot(0, [&] {
        statusDuringWait = lines(w.lblStatus).last();
        disabledDuringWait = !w.cmdLogin->isEnabled() && !w.cmdLogout->isEnabled() && !w.optMode[0]->isEnabled() &&
                             !w.cboName->isEnabled() && !w.lblMain->isEnabled();
        w.cmdLogin_Click();  // a second Log In during the wait does nothing
        CommDef::IrDAStatusText = QStringLiteral("IrDA Link Established");
    });
    logIn(0, QStringLiteral("Secret1"));

    EXPECT_TRUE(disabledDuringWait);
    EXPECT_EQ(statusDuringWait, QStringLiteral("Waiting for the IrDA link: 1 s")) << "the wait shows what is left";
    EXPECT_TRUE(w.cmdLogin->isEnabled() && w.optMode[0]->isEnabled());
    ASSERT_EQ(stacks.size(), 1u) << "one link only";
    ASSERT_EQ(stacks[0]->initialiseCalls.size(), 1u);
    EXPECT_EQ(stacks[0]->initialiseCalls[0].first, kPort);
    EXPECT_EQ(stacks[0]->initialiseCalls[0].second, ZandrellIrDA::DONGLE_TYPE_QUENVAX);
    EXPECT_NE(CommsLinks::irdaLink(), nullptr);
    EXPECT_EQ(CommDef::LinkMode, 1);
    EXPECT_EQ(CommDef::ConnectMode, 1);
    EXPECT_FALSE(CommDef::UsbIrdaMode);
    QStringList expected = userLines("alice", kEndUser);
    expected << "Connect Mode: On Line - Serial IrDA Connect" << "Port: COM3"
             << "IrDA link Initiated - attempting to connect..." << "IrDA Link Established";
    EXPECT_EQ(lines(w.lblStatus), expected);

    dlgDialogMessage* alert = dlgDialogMessage::loaded();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("IrDA link Initiated"));
    EXPECT_EQ(alert->lblMessage->text(), QStringLiteral("Attempting to connect..."));
    EXPECT_EQ(alert->Timer1->interval(), dlgDialogMessage::intervalMs(frmConnect::IrDAAlertSeconds()));
}

// The stack finds the actuator, but its connect attempt gets no answer, which the stack reports
// as a disconnection: the log-in says that the connection failed, and no link counts as lost
// (no lost-link message, no lost-link lines).
TEST_F(LogInLink, SerialIrDAWhoseConnectAttemptFailsSaysSo) {
    prepareStack = [](FakeIrDAStack& s) {
        s.raise(ZandrellIrDA::irdaEvDiscover, QStringLiteral("ZR "));
        // The discovery's version request goes out while the attempt fails.
        s.onOutput = [&s](const QByteArray&) { s.raise(ZandrellIrDA::irdaEvDisconnect); };
    };
    frmConnect& w = openWith(1, false);
    logIn(0, QStringLiteral("Secret1"));

    ASSERT_EQ(stacks.size(), 1u);
    EXPECT_FALSE(stacks[0]->outputs.empty()) << "the attempt was made";
    EXPECT_FALSE(LinkState::Lost());
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    QStringList expected = userLines("alice", kEndUser);
    expected << "Connect Mode: On Line - Serial IrDA Connect" << "Port: COM3"
             << "IrDA link Initiated - attempting to connect..." << IrDAComms::kConnectFailed;
    EXPECT_EQ(lines(w.lblStatus), expected);
    EXPECT_TRUE(w.cmdLogin->isEnabled());
}

TEST(LogInWait, TheAlertClosesASecondBeforeTheWaitEnds) {
    EXPECT_EQ(frmConnect::IrDAConnectWaitMs, 12000);
    EXPECT_EQ(frmConnect::IrDAAlertSeconds(), 10);  // shown for 11 seconds
    EXPECT_EQ(frmConnect::IrDAAlertSeconds(50), 1);
}

TEST_F(LogInLink, SerialIrDAToTheSettingToolGoesOffLineAfterTheExplorer) {
    frmConnect& w = openWith(1, true);
    bool linkUpWhileShown = false;
    closeNextModal([&](QWidget* modal) {
        linkUpWhileShown = qobject_cast<frmVeskSettingTool*>(modal) && CommsLinks::irdaLink() && CommDef::LinkMode == 1;
    });
    CommDef::IrDAStatusText = QStringLiteral("No IrDA device found");
    logIn(1, QStringLiteral("hammer"));

    EXPECT_TRUE(linkUpWhileShown);
    // The explorer reads the tool on this path too; no tool answers behind the fake stack.
    EXPECT_EQ(boxes.texts(), (QStringList{"Communications Error - Check link to Setting Tool",
                                          "Kestrix will resume in OFFLINE mode to allow downloaded files to be viewed"}));
    EXPECT_EQ(CommsLinks::irdaLink(), nullptr) << "the explorer's unload unloaded the link";
    EXPECT_EQ(CommDef::LinkMode, 0);
    EXPECT_EQ(CommDef::ConnectMode, 0);
    EXPECT_TRUE(w.optMode[0]->isChecked());
    EXPECT_EQ(lines(w.lblStatus).last(), QStringLiteral("No IrDA device found")) << "no off-line line on this path";
}

TEST_F(LogInLink, OffLineBringsUpNoLink) {
    frmConnect& w = openWith(0, false);
    CommDef::LinkMode = 3;
    logIn(2, QStringLiteral("pw"));
    EXPECT_EQ(CommDef::LinkMode, 0);
    EXPECT_EQ(CommDef::ConnectMode, 0);
    EXPECT_EQ(CommsLinks::irdaLink(), nullptr);
    EXPECT_EQ(CommsLinks::loadedSerialLink(), nullptr);
    QStringList expected = userLines("carol", kEndUser);
    expected << "Connect Mode: OFFLINE";
    EXPECT_EQ(lines(w.lblStatus), expected);
}

// --- USB IrDA ---

struct UsbCase {
    const char* name;
    int dongle;
    bool showSerialComms;
    qint32 baudRate;
};

TEST_F(LogInLink, UsbIrDALogsInAgainstTheActuator) {
    runOnPort(actuator);
    const UsbCase cases[] = {
        {"Win7 at 115200, serial comms shown", 0, true, 115200},
        {"Windows XP keeps the window's line settings", 1, false, 9600},
        {"Win7 at 9600", 2, false, 9600},
    };
    for (const UsbCase& c : cases) {
        SCOPED_TRACE(c.name);
        delete window.data();
        frmConnect& w = openWith(3, false);
        w.optDongle[c.dongle]->click();
        w.ShowsSerialComms->setChecked(c.showSerialComms);
        CommDef::UsbIrdaMode = false;
        logIn(0, QStringLiteral("Secret1"));

        EXPECT_EQ(CommDef::LinkMode, 2);
        EXPECT_TRUE(CommDef::UsbIrdaMode);
        EXPECT_EQ(CommDef::ConnectMode, 3);
        Comms* serial = serialWindow();
        ASSERT_NE(serial, nullptr);
        EXPECT_EQ(serial->isVisible(), c.showSerialComms);
        EXPECT_EQ(serial->MSComm1().port().baudRate(), c.baudRate);
        EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("V205"));
        EXPECT_EQ(lines(w.lblStatus), userLines("alice", kEndUser) + respondingLines());
        EXPECT_TRUE(boxes.messages.empty());
    }
}

TEST_F(LogInLink, AnAdaptorPulledOutAfterTheLogInShowsTheLinkLostUntilTheNextLogIn) {
    runOnPort(actuator);
    frmConnect& w = openWith(3, false);
    logIn(0, QStringLiteral("Secret1"));
    ASSERT_EQ(lines(w.lblStatus), userLines("alice", kEndUser) + respondingLines());

    runner->hangUp();
    ASSERT_TRUE(platform::PumpEvents(kLineEventWaitMs, [] { return LinkState::Lost(); }));
    // What holds after the loss: off line, no actuator ready, the way back.
    const QStringList lost{QStringLiteral("Connect Mode: OFFLINE"), QStringLiteral("Port: COM3"),
                           QStringLiteral("LINK LOST: ") + LinkState::LostReason(),
                           QStringLiteral("Log In again to reconnect.")};
    EXPECT_EQ(lines(w.lblStatus), userLines("alice", kEndUser) + lost);
    EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});

    // A device back on the port is reached only through the next log-in, which identifies it.
    runOnPort(actuator);
    GlobalsAndDefs::ActuatorSoftwareVersion.clear();
    boxes.messages.clear();
    logIn(0, QStringLiteral("Secret1"));
    EXPECT_FALSE(LinkState::Lost());
    EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("V205"));
    EXPECT_EQ(lines(w.lblStatus), userLines("alice", kEndUser) + respondingLines());
    EXPECT_TRUE(boxes.messages.empty());
}

// Settings read before the link was lost are not sent after the next log-in: the device now on
// the port may be another actuator. Send asks for a Get first and sends nothing; after the Get
// it sends.
TEST_F(LogInLink, SendAfterALogInAgainWaitsForAGetOfTheActuatorNowConnected) {
    quickOptionProbe();
    actuator.model().fillDemoConfiguration();  // settings the page shows whole
    runOnPort(actuator);
    openWith(3, false);
    logIn(0, QStringLiteral("Secret1"));
    const std::unique_ptr<frmConfigure> page = std::make_unique<frmConfigure>();
    page->show();
    QTest::mouseClick(page->cmdGetFromZR, Qt::LeftButton);
    ASSERT_TRUE(GetAndSaveSettings::SettingsLoaded);

    runner->hangUp();
    ASSERT_TRUE(platform::PumpEvents(kLineEventWaitMs, [] { return LinkState::Lost(); }));
    runOnPort(actuator);
    logIn(0, QStringLiteral("Secret1"));
    ASSERT_FALSE(LinkState::Lost());
    boxes.messages.clear();
    const auto requests = [this] {
        qsizetype n = 0;
        runner->call([&] { n = actuator.requestLog().size(); });
        return n;
    };
    const qsizetype before = requests();

    boxes.answers.push_back(platform::MsgResult::Yes);  // would the question come
    QTest::mouseClick(page->cmdSendToZR, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{LinkGate::ReadBeforeSendingText(LinkGate::Read::Settings)});
    EXPECT_EQ(requests(), before) << "nothing reached the actuator";
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());

    boxes.messages.clear();
    boxes.answers.clear();
    QTest::mouseClick(page->cmdGetFromZR, Qt::LeftButton);
    boxes.answers.push_back(platform::MsgResult::Yes);
    QTest::mouseClick(page->cmdSendToZR, Qt::LeftButton);
    EXPECT_FALSE(boxes.texts().contains(LinkGate::ReadBeforeSendingText(LinkGate::Read::Settings)));
    EXPECT_GT(requests(), before) << "read and sent";
    EXPECT_EQ(page->lblAlert->text(), language::LangText[270]);
}

TEST_F(LogInLink, UsbIrDAWithoutAnAnswerReportsACommsError) {
    actuator.faults().silentAlways = true;
    runOnPort(actuator);
    frmConnect& w = openWith(3, false);
    logIn(0, QStringLiteral("Secret1"));
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("IrDA Communications Error"));
    EXPECT_EQ(CommDef::LinkMode, 2);
    EXPECT_NE(serialWindow(), nullptr) << "the link window stays loaded";
    EXPECT_TRUE(w.cmdLogin->isEnabled());
}

TEST_F(LogInLink, UsbIrDAToTheSettingToolReadsItAndShowsTheExplorer) {
    runOnPort(tool);
    frmConnect& w = openWith(3, true);
    bool refreshedBeforeShown = false;
    closeNextModal([&](QWidget* modal) {
        auto* explorer = qobject_cast<frmVeskSettingTool*>(modal);
        refreshedBeforeShown = explorer && explorer->cmdExit->isEnabled() && serialWindow() && CommDef::LinkMode == 2;
    });
    logIn(1, QStringLiteral("Hammer"));

    EXPECT_TRUE(refreshedBeforeShown);
    EXPECT_FALSE(OptionDefs::ToolVersion.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{"Kestrix will resume in OFFLINE mode to allow downloaded files to be viewed"});
    EXPECT_EQ(serialWindow(), nullptr) << "the explorer's unload unloaded the serial link";
    EXPECT_EQ(CommDef::LinkMode, 0);
    EXPECT_EQ(CommDef::ConnectMode, 0);
    EXPECT_TRUE(CommDef::UsbIrdaMode);
    EXPECT_EQ(lines(w.lblStatus).last(), QStringLiteral("Connect Mode: OFFLINE"));
}

TEST_F(LogInLink, UsbIrDAToASilentSettingToolStaysOnTheSerialPortClosed) {
    tool.faults().silentAlways = true;
    runOnPort(tool);
    frmConnect& w = openWith(3, true);
    logIn(1, QStringLiteral("Hammer"));
    EXPECT_EQ(boxes.texts(), QStringList{"Unable to connect to Tunewand. Please Log out and try again"});
    EXPECT_EQ(modalsClosed, 0) << "no explorer";
    EXPECT_EQ(CommDef::LinkMode, 2);
    EXPECT_EQ(CommDef::ConnectMode, 0);
    EXPECT_TRUE(w.optMode[0]->isChecked());
    Comms* serial = serialWindow();
    EXPECT_TRUE(serial == nullptr || !serial->portOpen());
    EXPECT_EQ(lines(w.lblStatus).last(), QStringLiteral("Connect Mode: OFFLINE"));
}

// --- Modem ---

class ModemLogIn : public LogInLink {
protected:
    void SetUp() override {
        LogInLink::SetUp();
        platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("PhoneNumber"), QStringLiteral("ATDT0123456"));
        modem = std::make_unique<sim::ModemSim>(*behindModem);
        runOnPort(*modem, modemBitRate);
        runner->call([this] { modem->setGuardTimeMs(60); });
        frmConnect::ModemCallWaitMs = 10000;
        // Long enough for the modem's answer to arrive while the shown panel is first painted.
        ModemDialling::timings().answerWaitMs = 1000;
    }
    // The user presses Dial as soon as the log-in shows the dial panel, noting what the log-in
    // window said meanwhile.
    void dialWhenThePanelShows() {
        QObject::connect(&dialler, &QTimer::timeout, [this] {
            Comms* panel = serialWindow();
            if (!panel || !panel->isVisible() || !panel->cmdDial->isVisible()) return;
            dialler.stop();
            statusWhileWaiting = lines(window->lblStatus).last();
            panel->cmdDial->click();
        });
        dialler.start(10);
    }
    QStringList modemCommands() {
        QStringList commands;
        runner->call([&] { commands = modem->commands(); });
        return commands;
    }
    bool carrier() {
        bool up = false;
        runner->call([&] { up = modem->carrier(); });
        return up;
    }
    // Every byte the program has written to the modem, in order.
    QByteArray bytesToTheModem() {
        QByteArray bytes;
        runner->call([&] {
            for (const QByteArray& byte : modem->requestLog()) bytes += byte;
        });
        return bytes;
    }
    qsizetype requestsReachingTheFarEnd() {
        qsizetype n = 0;
        runner->call([&] { n = behindModem->requestLog().size(); });
        return n;
    }
    sim::PeerSim* behindModem = &actuator;  // the peer at the far end of the telephone line
    int modemBitRate = 0;                   // the line speed of the modem's bytes; 0 at once
    std::unique_ptr<sim::ModemSim> modem;
    QTimer dialler;
    QString statusWhileWaiting;
};

class ModemToolLogIn : public ModemLogIn {
protected:
    void SetUp() override {
        behindModem = &tool;
        ModemLogIn::SetUp();
    }
};

// As a user does it: choose the modem, Log In, dial from the panel that comes up, and the
// actuator answers over the call.
TEST_F(ModemLogIn, TheUserDialsFromThePanelAndTheActuatorAnswers) {
    frmConnect& w = openWith(2, false);
    dialWhenThePanelShows();
    logIn(0, QStringLiteral("Secret1"));

    EXPECT_EQ(statusWhileWaiting, QStringLiteral("Waiting for the modem call: Dial from the Communications window"));
    QStringList expected = userLines("alice", kEndUser);
    expected << "Connect Mode: On Line - Modem Connect" << "Port: COM3";
    expected += respondingLines();
    EXPECT_EQ(lines(w.lblStatus), expected);
    EXPECT_NE(GlobalsAndDefs::MainSoftwareType, 0);
    EXPECT_EQ(CommDef::LinkMode, 2);
    EXPECT_EQ(CommDef::ConnectMode, 2);
    EXPECT_FALSE(CommDef::UsbIrdaMode);
    ASSERT_NE(serialWindow(), nullptr);
    EXPECT_TRUE(serialWindow()->isVisible()) << "the dial panel stays up for the call";
    EXPECT_EQ(serialWindow()->lblStatus[1]->text(), QStringLiteral("CONNECTED"));
    EXPECT_EQ(CommDef::DialString, QStringLiteral("ATDT0123456"));
    EXPECT_TRUE(modemCommands().contains(QStringLiteral("ATDT0123456")));
    EXPECT_TRUE(w.cmdLogin->isEnabled());
}

// The modem's answers at line speed reach the port a byte or two at a time: the log-in's wait
// still sees the call come up, and the actuator answers over it.
class PacedModemLogIn : public ModemLogIn {
protected:
    void SetUp() override {
        modemBitRate = 9600;
        ModemLogIn::SetUp();
    }
};

TEST_F(PacedModemLogIn, TheUserDialsAndTheCallComesUp) {
    frmConnect& w = openWith(2, false);
    dialWhenThePanelShows();
    logIn(0, QStringLiteral("Secret1"));

    QStringList expected = userLines("alice", kEndUser);
    expected << "Connect Mode: On Line - Modem Connect" << "Port: COM3";
    expected += respondingLines();
    EXPECT_EQ(lines(w.lblStatus), expected);
    ASSERT_NE(serialWindow(), nullptr);
    EXPECT_EQ(serialWindow()->lblStatus[1]->text(), QStringLiteral("CONNECTED"));
    EXPECT_FALSE(serialWindow()->log().text().contains(QStringLiteral("Unrecognised String Received")));
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
}

// No call comes up: no request goes out into the modem, and the log-in ends with the comms
// error, leaving the panel up for a later dial.
TEST_F(ModemLogIn, WithoutACallNoRequestGoesOut) {
    frmConnect::ModemCallWaitMs = 300;
    frmConnect& w = openWith(2, false);
    logIn(0, QStringLiteral("Secret1"));
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("IrDA Communications Error"));
    EXPECT_EQ(CommDef::LinkMode, 2);
    ASSERT_NE(serialWindow(), nullptr);
    EXPECT_TRUE(serialWindow()->cmdDial->isVisible());
    EXPECT_TRUE(modemCommands().contains(QStringLiteral("ATE0V1X4M0S0=1"))) << "the link window initialised the modem";
    EXPECT_EQ(requestsReachingTheFarEnd(), 0);
    EXPECT_FALSE(bytesToTheModem().contains("HHC02")) << "no request was sent to the modem";
    EXPECT_EQ(CommDef::DialString, QStringLiteral("ATDT0123456"));
}

// The log-in's wait for the call ends as soon as the link is lost (the port's device goes) or
// the user clicks Log Out, the only control of the log-in window usable in it; it does not run
// out its time. A loss fails the log-in with the lost link's one message and its status lines;
// Log Out logs out. Either way the window is usable again.
TEST_F(ModemLogIn, TheWaitForTheCallEndsAtALostLinkOrAtLogOut) {
    const struct {
        const char* name;
        bool pullOut;  // the port's device goes; otherwise the user clicks Log Out
    } cases[] = {{"the port's device goes", true}, {"Log Out", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete window.data();
        runOnPort(*modem);
        LinkState::Clear();
        frmConnect::ModemCallWaitMs = 30000;
        frmConnect& w = openWith(2, false);
        bool onlyLogOutUsable = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            Comms* panel = serialWindow();
            if (!panel || !panel->isVisible() || !w.lblStatus->text().endsWith(QStringLiteral("Dial from the Communications window")))
                return;
            user.stop();
            onlyLogOutUsable = w.cmdLogout->isEnabled() && !w.cmdLogin->isEnabled() && !w.optMode[0]->isEnabled() &&
                               !w.cboName->isEnabled() && !w.lblMain->isEnabled();
            if (c.pullOut)
                runner->hangUp();
            else
                QTest::mouseClick(w.cmdLogout, Qt::LeftButton);  // through the input gate, as the user's
        });
        user.start(10);
        const long long waitedBefore = platform::RequestedWaitMs();
        logIn(0, QStringLiteral("Secret1"));
        user.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(onlyLogOutUsable);
        EXPECT_LT(platform::RequestedWaitMs() - waitedBefore, frmConnect::ModemCallWaitMs) << "the wait did not run out";
        EXPECT_EQ(requestsReachingTheFarEnd(), 0);
        EXPECT_TRUE(w.cmdLogin->isEnabled() && w.cmdLogout->isEnabled() && w.optMode[0]->isEnabled())
            << "the window is usable again";
        if (c.pullOut) {
            EXPECT_TRUE(LinkState::Lost());
            EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});
            // The log-in failed: no line says that it succeeded.
            QStringList expected{QStringLiteral("User: alice"), QStringLiteral("User Type: End User")};
            expected << "Connect Mode: OFFLINE" << "Port: COM3"
                     << QStringLiteral("LINK LOST: ") + LinkState::LostReason() << "Log In again to reconnect.";
            EXPECT_EQ(lines(w.lblStatus), expected);
            EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("alice"));
        } else {
            EXPECT_FALSE(LinkState::Lost());
            EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Status: No user logged in."));
            EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
            EXPECT_EQ(serialWindow(), nullptr) << "the log-out closed the link";
            EXPECT_TRUE(w.optMode[0]->isChecked());
        }
    }
}

TEST_F(ModemLogIn, ToASilentSettingToolGoesOffLine) {
    frmConnect::ModemCallWaitMs = 300;
    frmConnect& w = openWith(2, true);
    logIn(1, QStringLiteral("Hammer"));
    EXPECT_EQ(boxes.texts(), QStringList{"Unable to connect to Tunewand. Please Log out and try again"});
    EXPECT_EQ(CommDef::LinkMode, 2) << "the explorer was never shown";
    EXPECT_EQ(CommDef::ConnectMode, 0);
    EXPECT_EQ(serialWindow(), nullptr) << "the off-line option unloaded the link window";
    EXPECT_EQ(CommDef::DialString, QStringLiteral("ATDT0123456")) << "from the stored dial command";
    // The tool was not reached: no line says that the log-in succeeded.
    QStringList expected{QStringLiteral("User: bob"), QStringLiteral("User Type: ") + kService};
    expected << "Connect Mode: On Line - Modem Connect" << "Port: COM3" << "Connect Mode: OFFLINE";
    EXPECT_EQ(lines(w.lblStatus), expected);
}

TEST_F(ModemToolLogIn, OverACallTheExplorerShowsAndTheWindowGoesOffLine) {
    frmConnect& w = openWith(2, true);
    dialWhenThePanelShows();
    bool shownOnTheLink = false;
    closeNextModal([&](QWidget* modal) {
        shownOnTheLink = qobject_cast<frmVeskSettingTool*>(modal) && serialWindow() && CommDef::LinkMode == 2;
    });
    logIn(1, QStringLiteral("Hammer"));
    EXPECT_TRUE(shownOnTheLink);
    EXPECT_EQ(boxes.texts(), QStringList{"Kestrix will resume in OFFLINE mode to allow downloaded files to be viewed"});
    EXPECT_EQ(CommDef::LinkMode, 0) << "the explorer's unload";
    EXPECT_EQ(CommDef::ConnectMode, 0);
    EXPECT_EQ(serialWindow(), nullptr) << "the off-line option unloaded the link window";
    EXPECT_EQ(lines(w.lblStatus).last(), QStringLiteral("Connect Mode: OFFLINE"));
}

// --- Across log-ins ---

// The USB adaptor's mode ends with its link: a modem log-in after a USB IrDA one and a Log Out
// talks to the modem (its load initialises it, its dial panel shows), and the settings save
// stores the modem choice.
TEST_F(LogInLink, AModemLogInAfterAUsbIrDAOneTakesThePortAsTheModem) {
    runOnPort(actuator);
    frmConnect::ModemCallWaitMs = 300;
    frmConnect& w = openWith(3, false);
    logIn(0, QStringLiteral("Secret1"));
    ASSERT_TRUE(CommDef::UsbIrdaMode);
    w.cmdLogout->click();
    w.optMode[2]->click();
    logIn(0, QStringLiteral("Secret1"));
    EXPECT_FALSE(CommDef::UsbIrdaMode);
    EXPECT_EQ(CommDef::LinkMode, 2);
    ASSERT_NE(serialWindow(), nullptr);
    EXPECT_TRUE(serialWindow()->cmdDial->isVisible()) << "the modem's dial panel";
    EXPECT_EQ(serialWindow()->lblStatus[1]->text(), QStringLiteral("MODEM NOT FOUND")) << "the modem was initialised";
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("IrDA Communications Error")) << "no call came up";
    w.lblMain->clicked();  // the save
    EXPECT_FALSE(CommDef::UsbIrdaMode);
    EXPECT_EQ(stored("ConnectMode"), QStringLiteral("2"));
}

TEST_F(LogInLink, WizardModeShowsTheSerialLinkWindowWithQuickFailures) {
    runOnPort(actuator);
    frmConnect& w = openWith(3, false);
    logIn(1, QStringLiteral("Hammer"));
    boxes.inputAnswers.push_back({true, QStringLiteral("tolbrek")});
    for (int i = 0; i < 3; ++i) w.lblSecret->clicked();
    Comms* serial = serialWindow();
    ASSERT_NE(serial, nullptr);
    EXPECT_TRUE(serial->isVisible());
    EXPECT_EQ(serial->UpDown3->value(), 1);
    EXPECT_EQ(serial->UpDown4->value(), 50);
    EXPECT_EQ(CommDef::CommsRetries, 1);
    EXPECT_EQ(CommDef::CommsTimeout, 50);
}

TEST_F(LogInLink, WizardModeOnTheIrDALinkShowsItsWindow) {
    frmConnect& w = openWith(1, false);
    logIn(1, QStringLiteral("Hammer"));
    auto* irda = IrDAComms::loadedWindow();
    ASSERT_NE(irda, nullptr);
    EXPECT_FALSE(irda->isVisible());
    boxes.inputAnswers.push_back({true, QStringLiteral("tolbrek")});
    for (int i = 0; i < 3; ++i) w.lblSecret->clicked();
    EXPECT_TRUE(irda->isVisible());
    EXPECT_EQ(stacks.size(), 1u);
}

// --- Log Out ---

// Log In clicked while Log Out waits for the IrDA link to close: the click does nothing, and the
// log-out ends with nobody logged in and nothing of the link left.
TEST_F(LogInLink, LogInClickedDuringAnIrDALogOutLeavesNobodyAndNoLink) {
    frmConnect& w = openWith(1, false);
    CommDef::IrDAStatusText = QStringLiteral("IrDA Link Established");
    logIn(0, QStringLiteral("Secret1"));
    ASSERT_EQ(stacks.size(), 1u);
    ASSERT_NE(IrDAComms::loadedWindow(), nullptr);

    IrDAComms::waits.unloadMs = 200;
    QString statusWhileLoggingOut;
    bool logInEnabledMeanwhile = true;
    QTimer::singleShot(0, [&] {
        statusWhileLoggingOut = w.lblStatus->text();
        logInEnabledMeanwhile = w.cmdLogin->isEnabled();
        QTest::mouseClick(w.cmdLogin, Qt::LeftButton);
        w.cmdLogin_Click();  // however it is reached
    });
    w.cmdLogout->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(statusWhileLoggingOut, QStringLiteral("Status: Logging out - closing the link..."));
    EXPECT_FALSE(logInEnabledMeanwhile);
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Status: No user logged in."));
    EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
    EXPECT_EQ(stacks.size(), 1u) << "no second link was started";
    EXPECT_EQ(stacks[0]->refs(), 0) << "the stack object was released";
    EXPECT_EQ(IrDAComms::loadedWindow(), nullptr);
    EXPECT_EQ(CommsLinks::irdaLink(), nullptr);
    EXPECT_EQ(Comms::loadedWindow(), nullptr);
    EXPECT_TRUE(w.cmdLogin->isEnabled()) << "the window is usable again";
}

// A modem call that is up is hung up before the port closes, so the next modem log-in finds the
// modem in command mode and initialises it.
TEST_F(ModemLogIn, LogOutHangsUpTheCallAndTheNextLogInInitialisesTheModem) {
    ModemDialling::timings().hangupPauseMs = 100;
    frmConnect& w = openWith(2, false);
    dialWhenThePanelShows();
    logIn(0, QStringLiteral("Secret1"));
    ASSERT_TRUE(carrier());

    QString statusWhileLoggingOut;
    QTimer::singleShot(0, [&] { statusWhileLoggingOut = w.lblStatus->text(); });
    w.cmdLogout->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(statusWhileLoggingOut, QStringLiteral("Status: Logging out - closing the link..."));
    EXPECT_FALSE(carrier()) << "on hook";
    EXPECT_TRUE(modemCommands().contains(QStringLiteral("ATH0")));
    EXPECT_EQ(serialWindow(), nullptr);

    frmConnect::ModemCallWaitMs = 300;
    const qsizetype before = modemCommands().size();
    w.optMode[2]->click();
    logIn(0, QStringLiteral("Secret1"));
    ASSERT_NE(serialWindow(), nullptr);
    EXPECT_EQ(modemCommands().mid(before), QStringList{"ATE0V1X4M0S0=1"}) << "the init reached the modem";
    EXPECT_EQ(serialWindow()->lblStatus[1]->text(), QStringLiteral("Command OK")) << "and the modem answered it";
}

// The user ends the call with Disconnect and then gives a command to the actuator: the gate
// refuses it at once with one message that no call is up and that Dial makes one, and nothing
// goes into the modem. Dial again, and the same command reads over the new call.
TEST_F(ModemLogIn, ACommandAfterDisconnectIsRefusedUntilTheNextDial) {
    quickOptionProbe();
    ModemDialling::timings().hangupPauseMs = 100;
    actuator.model().fillDemoConfiguration();
    openWith(2, false);
    dialWhenThePanelShows();
    logIn(0, QStringLiteral("Secret1"));
    ASSERT_TRUE(carrier());
    Comms* panel = serialWindow();
    ASSERT_NE(panel, nullptr);

    const struct {
        const char* name;
        std::function<QWidget*()> open;                // the command's window, shown
        std::function<QAbstractButton*(QWidget*)> command;
    } rows[] = {
        {"the configuration page's Get Settings", [] { return new frmConfigure; },
         [](QWidget* w) { return static_cast<frmConfigure*>(w)->cmdGetFromZR; }},
        {"the request terminal's Execute", [] { return new frmCorchat; },
         [](QWidget* w) { return static_cast<frmCorchat*>(w)->cmdExecute; }},
        {"the virtual setting tool's Update", [] { return new frmSettingTool; },
         [](QWidget* w) { return static_cast<frmSettingTool*>(w)->cmdUpdate; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<QWidget> window(row.open());
        window->show();
        QAbstractButton* command = row.command(window.get());

        QTest::mouseClick(panel->cmdHangUp, Qt::LeftButton);
        // The hang-up command's last bytes are still on the line when the click returns.
        ASSERT_TRUE(platform::PumpEvents(kLineEventWaitMs, [&] { return !carrier(); })) << "on hook";
        boxes.messages.clear();
        const qsizetype writtenBefore = bytesToTheModem().size();
        const long long waitedBefore = platform::RequestedWaitMs();
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{ModemCall::NoCallText()});
        EXPECT_EQ(bytesToTheModem().mid(writtenBefore), QByteArray()) << "nothing went into the modem";
        EXPECT_EQ(platform::RequestedWaitMs(), waitedBefore) << "refused at once, before any wait";
        EXPECT_TRUE(command->isEnabled());
        EXPECT_FALSE(CommDef::CommsBusy);
        EXPECT_FALSE(LinkState::Lost()) << "the user's own hang-up loses no link";

        QTest::mouseClick(panel->cmdDial, Qt::LeftButton);
        ASSERT_TRUE(platform::PumpEvents(kLineEventWaitMs, [&] { return panel->modemCallUp(); }))
            << panel->log().text().toStdString();
        boxes.messages.clear();
        const qsizetype farEndBefore = requestsReachingTheFarEnd();
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_FALSE(platform::PlainMessagesHeldBack()) << "the click was a new action: its messages would show";
        EXPECT_GT(requestsReachingTheFarEnd(), farEndBefore) << "the command reached the actuator over the new call";
        EXPECT_TRUE(command->isEnabled());
    }
}

// The same for the setting tool behind the modem: in the explorer the log-in shows, Refresh after
// Disconnect is refused with the one message and puts nothing into the modem; after Dial it reads
// the tool.
TEST_F(ModemToolLogIn, TheExplorersRefreshAfterDisconnectIsRefusedUntilTheNextDial) {
    ModemDialling::timings().hangupPauseMs = 100;
    openWith(2, true);
    dialWhenThePanelShows();
    bool explorerShown = false;
    closeNextModal([&](QWidget* modal) {
        auto* explorer = qobject_cast<frmVeskSettingTool*>(modal);
        Comms* panel = serialWindow();
        if (!explorer || !panel) return;
        explorerShown = true;
        QTest::mouseClick(panel->cmdHangUp, Qt::LeftButton);
        ASSERT_TRUE(platform::PumpEvents(kLineEventWaitMs, [&] { return !carrier(); })) << "on hook";
        boxes.messages.clear();
        const qsizetype writtenBefore = bytesToTheModem().size();
        QTest::mouseClick(explorer->cmdRefresh, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{ModemCall::NoCallText()});
        EXPECT_EQ(bytesToTheModem().mid(writtenBefore), QByteArray()) << "nothing went into the modem";

        QTest::mouseClick(panel->cmdDial, Qt::LeftButton);
        ASSERT_TRUE(platform::PumpEvents(kLineEventWaitMs, [&] { return panel->modemCallUp(); }));
        boxes.messages.clear();
        const qsizetype farEndBefore = requestsReachingTheFarEnd();
        QTest::mouseClick(explorer->cmdRefresh, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_FALSE(platform::PlainMessagesHeldBack()) << "the click was a new action: its messages would show";
        EXPECT_GT(requestsReachingTheFarEnd(), farEndBefore) << "Refresh read the tool over the new call";
    });
    logIn(1, QStringLiteral("Hammer"));
    EXPECT_TRUE(explorerShown);
}

// Over a modem the call is the link. With no call up (none made before the log-in's wait ran
// out, the Communications window closed with Kill Comms, the call ended with Disconnect) a command
// to the actuator is refused at once with one message that says how to make a call from there, and
// nothing goes into the modem. A call the user ended is not dialled again by itself, even when the
// modem says NO CARRIER after the hang-up and "Redial" is ticked; a dial that failed still is.
struct NoCallRow {
    const char* name;
    bool dials;                 // the user dials when the log-in shows the panel
    bool redial;                // "Redial on Lost/Failed Connection" ticked (as stored)
    int failingDials;           // dials the modem answers with NO CARRIER
    bool noCarrierAtHangUp;     // the modem says NO CARRIER when the call is hung up
    enum class Then { Nothing, KillComms, Disconnect } then;
    enum class Command { None, GetSettings, HexString } command;
    const char* refusal;        // a phrase of the command's one message ("": it is not refused)
    int dialCommands;           // dial commands the modem got in all
    QStringList statusEnd;      // the last lines of the log-in window's status
};

void PrintTo(const NoCallRow& row, std::ostream* os) { *os << row.name; }

const QStringList kEndedWithDisconnect{"No modem call: ended with Disconnect",
                                       "Dial from the Communications window for a new call."};

const NoCallRow kNoCallRows[] = {
    {"NoDialBeforeTheCallWaitRanOut", false, false, 0, false, NoCallRow::Then::Nothing,
     NoCallRow::Command::GetSettings, "Dial from the Communications window to make a call", 0,
     {"IrDA Communications Error"}},
    {"DialThenKillComms", true, false, 0, false, NoCallRow::Then::KillComms, NoCallRow::Command::GetSettings,
     "Log In again on the log-in page", 1,
     {"No modem call: the Communications window was closed", "Log In again for a new call."}},
    {"DisconnectThenTheHexString", true, false, 0, false, NoCallRow::Then::Disconnect,
     NoCallRow::Command::HexString, "the call was ended with Disconnect", 1, kEndedWithDisconnect},
    {"DisconnectThenNoCarrierWithRedialTicked", true, true, 0, true, NoCallRow::Then::Disconnect,
     NoCallRow::Command::GetSettings, "the call was ended with Disconnect", 1, kEndedWithDisconnect},
    {"ADialThatFailsWithRedialTicked", true, true, 1, false, NoCallRow::Then::Nothing, NoCallRow::Command::None, "",
     2, {"Connect Mode: On Line - Actuator Responding", "Port: COM3", "Ready - actuator connected"}},
};

class ModemWithNoCall : public ModemLogIn, public ::testing::WithParamInterface<NoCallRow> {};

TEST_P(ModemWithNoCall, ACommandIsRefusedAtOnceAndAnEndedCallIsNotRedialled) {
    const NoCallRow& row = GetParam();
    quickOptionProbe();
    ModemDialling::timings().hangupPauseMs = 100;
    ModemDialling::timings().redialPauseMs = 50;
    ModemDialling::timings().hexSendPauseMs = 0;
    if (!row.dials) frmConnect::ModemCallWaitMs = 300;
    platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Redial"), QLatin1String(row.redial ? "1" : "0"));
    runner->call([&] {
        modem->modemFaults().noCarrierDials = row.failingDials;
        modem->modemFaults().noCarrierAtHangUp = row.noCarrierAtHangUp;
    });
    actuator.model().fillDemoConfiguration();
    frmConnect& w = openWith(2, false);
    if (row.dials) dialWhenThePanelShows();
    logIn(0, QStringLiteral("Secret1"));
    QPointer<Comms> panel = serialWindow();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->chkRedial->isChecked(), row.redial);
    ASSERT_EQ(panel->modemCallUp(), row.dials);

    if (row.then == NoCallRow::Then::KillComms) {
        boxes.answers = {platform::MsgResult::Yes};
        QTest::mouseClick(panel->cmdExit, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(panel.isNull()) << "Kill Comms closed the window";
        EXPECT_FALSE(carrier()) << "its call was hung up";
    } else if (row.then == NoCallRow::Then::Disconnect) {
        QTest::mouseClick(panel->cmdHangUp, Qt::LeftButton);
        ASSERT_TRUE(platform::PumpEvents(kLineEventWaitMs, [&] { return !carrier(); })) << "on hook";
    }
    if (row.noCarrierAtHangUp) {
        ASSERT_TRUE(platform::PumpEvents(kLineEventWaitMs, [&] {
            return panel->log().text().contains(QStringLiteral("MODEM data connection lost (NOCARRIER)"));
        }));
        // Past the redial's pause and the answer wait of the dial it would make.
        platform::PumpEvents(ModemDialling::timings().redialPauseMs + ModemDialling::timings().answerWaitMs + 200,
                             [] { return false; });
    }
    EXPECT_FALSE(LinkState::Lost()) << "no call was lost";
    EXPECT_EQ(lines(w.lblStatus).mid(lines(w.lblStatus).size() - row.statusEnd.size()), row.statusEnd);
    if (!row.statusEnd.contains(QStringLiteral("Ready - actuator connected")))
        EXPECT_FALSE(w.lblStatus->text().contains(QStringLiteral("Ready - actuator connected")));

    boxes.messages.clear();
    const qsizetype writtenBefore = bytesToTheModem().size();
    const long long waitedBefore = platform::RequestedWaitMs();
    std::unique_ptr<frmConfigure> page;
    switch (row.command) {
    case NoCallRow::Command::None: break;
    case NoCallRow::Command::GetSettings:
        page = std::make_unique<frmConfigure>();
        page->show();
        QTest::mouseClick(page->cmdGetFromZR, Qt::LeftButton);
        EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
        break;
    case NoCallRow::Command::HexString:
        // The wizard mode's raw sender, with a version request.
        UserDefs::WizardMode = true;
        UserDefs::LoggedInUser = UserDefs::WizardUserName();
        UserDefs::CurrentUserType = QStringLiteral("Wizard");
        panel->Form_Activate();
        ASSERT_TRUE(panel->cmdSendHex->isVisibleTo(panel));
        panel->txtHexString->setText(QStringLiteral("48484330320B0000000040"));
        QTest::mouseClick(panel->cmdSendHex, Qt::LeftButton);
        break;
    }
    if (row.command != NoCallRow::Command::None) {
        ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
        EXPECT_TRUE(boxes.messages[0].text.contains(QLatin1String(row.refusal))) << boxes.messages[0].text.toStdString();
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("No Modem Call"));
        EXPECT_EQ(bytesToTheModem().mid(writtenBefore), QByteArray()) << "nothing went into the modem";
        EXPECT_EQ(platform::RequestedWaitMs(), waitedBefore) << "refused at once, before any wait";
        EXPECT_FALSE(CommDef::CommsBusy);
    }
    EXPECT_EQ(modemCommands().count(QStringLiteral("ATDT0123456")), row.dialCommands);
    EXPECT_EQ(serialWindow() != nullptr, row.then != NoCallRow::Then::KillComms)
        << "nothing brings the closed window up again";
}

INSTANTIATE_TEST_SUITE_P(Rows, ModemWithNoCall, ::testing::ValuesIn(kNoCallRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The telephone line drops while the user is logged in over the modem: the link is lost at once,
// with one message; the log-in window and the panel say so; no redial follows even when the user
// asked for redials (the next log-in makes the call); a command then fails at once with the one
// message and puts nothing into the modem.
TEST_F(ModemLogIn, ALineDroppedWhileLoggedInIsALostLink) {
    frmConnect& w = openWith(2, false);
    dialWhenThePanelShows();
    logIn(0, QStringLiteral("Secret1"));
    ASSERT_TRUE(carrier());
    ASSERT_FALSE(LinkState::Lost());
    serialWindow()->chkRedial->setChecked(true);
    ModemDialling::timings().redialPauseMs = 50;
    boxes.messages.clear();
    const qsizetype writtenBefore = bytesToTheModem().size();

    runner->call([this] { modem->dropLine(); });
    ASSERT_TRUE(platform::PumpEvents(kLineEventWaitMs, [] { return LinkState::Lost(); })) << "marked lost when NO CARRIER arrives";
    EXPECT_EQ(LinkState::LostReason(), QStringLiteral("The modem lost the call (NO CARRIER)."));
    EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});
    EXPECT_TRUE(w.lblStatus->text().contains(QStringLiteral("LINK LOST"))) << w.lblStatus->text().toStdString();
    EXPECT_FALSE(w.lblStatus->text().contains(QStringLiteral("Ready - actuator connected")));
    // The two on-line connect modes of the modem log-in (the call, the actuator answering) give
    // way to one that holds.
    EXPECT_FALSE(w.lblStatus->text().contains(QStringLiteral("On Line"))) << w.lblStatus->text().toStdString();
    EXPECT_EQ(lines(w.lblStatus).filter(QStringLiteral("Connect Mode:")), QStringList{QStringLiteral("Connect Mode: OFFLINE")});
    // The port, which each of them named, once.
    QStringList lost = userLines("alice", kEndUser);
    lost << "Connect Mode: OFFLINE" << "Port: COM3" << QStringLiteral("LINK LOST: ") + LinkState::LostReason()
         << "Log In again to reconnect.";
    EXPECT_EQ(lines(w.lblStatus), lost);
    EXPECT_EQ(serialWindow()->lblStatus[1]->text(), QStringLiteral("LINK LOST - Log In again"));

    boxes.messages.clear();
    const std::unique_ptr<frmConfigure> page = std::make_unique<frmConfigure>();
    page->show();
    QTest::mouseClick(page->cmdGetFromZR, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
    EXPECT_FALSE(CommDef::CommsBusy);
    // Past the redial pause: the modem heard nothing from the program since the drop.
    platform::PumpEvents(ModemDialling::timings().redialPauseMs + 200, [] { return false; });
    EXPECT_EQ(bytesToTheModem().mid(writtenBefore), QByteArray()) << "no redial, no request";
    EXPECT_FALSE(carrier());
}

}  // namespace
