// Log-ins of every kind, one after the other in one run of the program, as a user tries the
// connections in turn: each reaches the state and the status of its own connection, and nothing
// of the link before it (the USB adaptor's mode, the IrDA link's text, a modem call) decides what
// it does or says. The USB IrDA adaptor with an actuator behind it is on COM3, the telephone
// modem (another actuator at the far end of its line) on COM5; the serial IrDA dongle runs on a
// fake stack that finds an actuator or finds nothing.
#include "tests/connect/ConnectFixture.h"

#include <QTimer>

#include "app/comms/LinkState.h"
#include "app/session/StatusLine.h"
#include "sim/ModemSim.h"

namespace {

enum class LogInKind {
    UsbIrDA,           // the adaptor's actuator answers
    SerialIrDA,        // the dongle finds the actuator
    SerialIrDASilent,  // the dongle finds nothing
    ModemCall,         // the user dials from the Communications window; the far actuator answers
    ModemNoCall,       // nobody dials
    OffLine,
    LogOut,
};

const char* kindName(LogInKind kind) {
    switch (kind) {
    case LogInKind::UsbIrDA: return "USB IrDA";
    case LogInKind::SerialIrDA: return "serial IrDA";
    case LogInKind::SerialIrDASilent: return "serial IrDA, nothing answers";
    case LogInKind::ModemCall: return "modem, dialled";
    case LogInKind::ModemNoCall: return "modem, no call";
    case LogInKind::OffLine: return "off line";
    case LogInKind::LogOut: return "Log Out";
    }
    return "";
}

const QString kCrLf = QStringLiteral("\r\n");
const QString kWaitingForCall = QStringLiteral("Waiting for the modem call: Dial from the Communications window");

// What a log-in of a kind leaves.
struct LogInOutcome {
    int mode;  // the connection option chosen
    int port;
    std::int16_t linkMode;
    std::int16_t connectMode;
    bool usbIrdaMode;
    QStringList status;
};

class LogInsInOneRun : public LinkTest {
protected:
    static constexpr int kModemPort = 5;
    static constexpr int kDonglePort = 1;

    void SetUp() override {
        LinkTest::SetUp();
        writeStandardUsers();
        setStored("Dongle Type", "2");
        runOnPort(actuator);
        platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("PhoneNumber"), QStringLiteral("ATDT0123456"));
        ASSERT_TRUE(modemRunner.isRunning());
        modemRunner.call([this] { modem.setGuardTimeMs(60); });
        platform::setDevicePathForPort(kModemPort, modemRunner.devicePath());
        // The dongle's port is the fake stack's: nothing is opened there.
        platform::setDevicePathForPort(kDonglePort, env.filePath(QStringLiteral("no-such-port")));
        // Long enough for the modem's answer to arrive while the shown panel is first painted.
        ModemDialling::timings().answerWaitMs = 1000;
        ModemDialling::timings().hangupPauseMs = 100;
        QObject::connect(&dialler, &QTimer::timeout, [this] { dialWhenAsked(); });
    }
    void TearDown() override {
        dialler.stop();
        LinkTest::TearDown();
        for (const int port : {kModemPort, kDonglePort}) platform::setDevicePathForPort(port, QString());
    }

    static QStringList userLines() {
        return {QStringLiteral("User: alice"), QStringLiteral("Log-in successful"), QStringLiteral("User Type: End User")};
    }
    static QStringList respondingLines(int port) {
        return {QStringLiteral("Connect Mode: On Line - Actuator Responding"), QStringLiteral("Port: COM%1").arg(port),
                QStringLiteral("Ready - actuator connected")};
    }
    static LogInOutcome outcome(LogInKind kind) {
        const QStringList irda = userLines() + QStringList{QStringLiteral("Connect Mode: On Line - Serial IrDA Connect"),
                                                           QStringLiteral("Port: COM1"),
                                                           QStringLiteral("IrDA link Initiated - attempting to connect...")};
        switch (kind) {
        case LogInKind::UsbIrDA: return {3, kPort, 2, 3, true, userLines() + respondingLines(kPort)};
        case LogInKind::SerialIrDA:
            return {1, kDonglePort, 1, 1, false, irda + QStringList{QStringLiteral("Tazmek ZR/ZRT Actuator Connected")}};
        case LogInKind::SerialIrDASilent:
            return {1, kDonglePort, 1, 1, false, irda + QStringList{frmConnect::kNoIrDADevice}};
        case LogInKind::ModemCall:
            return {2, kModemPort, 2, 2, false,
                    userLines() + QStringList{QStringLiteral("Connect Mode: On Line - Modem Connect"),
                                              QStringLiteral("Port: COM5")} +
                        respondingLines(kModemPort)};
        case LogInKind::ModemNoCall: return {2, kModemPort, 2, 2, false, {QStringLiteral("IrDA Communications Error")}};
        case LogInKind::OffLine:
            return {0, kPort, 0, 0, false, userLines() + QStringList{QStringLiteral("Connect Mode: OFFLINE")}};
        case LogInKind::LogOut: break;
        }
        return {};
    }

    // Chooses the connection and port of the kind, as the user does, and logs in as alice.
    void logInAs(LogInKind kind) {
        const LogInOutcome expected = outcome(kind);
        prepareStack = [kind](FakeIrDAStack& s) {
            if (kind == LogInKind::SerialIrDA) s.raise(ZandrellIrDA::irdaEvDiscover, QStringLiteral("ZR "));
        };
        dialling = kind == LogInKind::ModemCall;
        frmConnect::ModemCallWaitMs = dialling ? 20000 : 1000;
        window->optMode[expected.mode]->click();
        window->cboPort->setCurrentIndex(expected.port - 1);
        shown.clear();
        dialler.start(5);
        logIn(0, QStringLiteral("Secret1"));
        dialler.stop();
    }

    // Records every status text the log-in window shows, in order, as it is set: a text that
    // stands for an instant on a busy machine is recorded as surely as one that stays.
    void recordStatus(frmConnect& w) {
        QObject::connect(w.lblStatus, &StatusLine::Label::textChanged, &w, [this](const QString& text) { shown << text; });
    }

    // A user at the Communications window presses Dial once the log-in asks for the call (the
    // wait for it is long: a press a while after the request still brings the call up).
    void dialWhenAsked() {
        if (!dialling || !window || !window->lblStatus->text().endsWith(kWaitingForCall)) return;
        Comms* panel = serialWindow();
        if (panel && panel->isVisible() && panel->cmdDial->isVisible() && panel->cmdDial->isEnabled()) {
            dialling = false;
            panel->cmdDial->click();
        }
    }

    std::int64_t requestsIntoTheModem() {
        std::int64_t n = 0;
        modemRunner.call([&] {
            for (const QByteArray& bytes : modem.requestLog()) n += bytes.count("HHC02");
        });
        return n;
    }

    sim::ActuatorSim farActuator;
    sim::ModemSim modem{farActuator};
    sim::PtyPeerRunner modemRunner{modem};  // ends before the peers
    QTimer dialler;
    bool dialling = false;
    QStringList shown;  // the status texts of the log-in now running, in the order they were set
};

TEST_F(LogInsInOneRun, EachLogInReachesItsOwnStateAndStatus) {
    using K = LogInKind;
    const struct {
        const char* name;
        std::vector<LogInKind> steps;
    } orders[] = {
        {"USB IrDA, Log Out, modem", {K::UsbIrDA, K::LogOut, K::ModemCall, K::OffLine}},
        {"the walk-throughs' order", {K::UsbIrDA, K::SerialIrDA, K::SerialIrDASilent, K::ModemNoCall, K::UsbIrDA}},
        {"modem first", {K::ModemCall, K::UsbIrDA, K::ModemNoCall, K::SerialIrDA, K::ModemCall, K::SerialIrDASilent}},
        {"off line first", {K::OffLine, K::SerialIrDA, K::OffLine, K::SerialIrDASilent, K::UsbIrDA}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        delete window.data();
        LinkState::Clear();
        frmConnect& w = open();
        recordStatus(w);
        for (std::size_t i = 0; i < order.steps.size(); ++i) {
            const LogInKind kind = order.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i + 1 << ": " << kindName(kind));
            boxes.messages.clear();
            if (kind == K::LogOut) {
                w.cmdLogout->click();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Status: No user logged in."));
                continue;
            }
            const std::int64_t modemRequestsBefore = requestsIntoTheModem();
            logInAs(kind);
            const LogInOutcome expected = outcome(kind);

            EXPECT_EQ(w.lblStatus->text().split(kCrLf), expected.status);
            EXPECT_EQ(CommDef::LinkMode, expected.linkMode);
            EXPECT_EQ(CommDef::ConnectMode, expected.connectMode);
            EXPECT_EQ(CommDef::UsbIrdaMode, expected.usbIrdaMode);
            EXPECT_FALSE(LinkState::Lost());
            EXPECT_TRUE(w.cmdLogin->isEnabled()) << "the window is usable again";
            ASSERT_FALSE(shown.isEmpty()) << "the log-in shows its steps";
            EXPECT_EQ(shown.last(), w.lblStatus->text());
            const auto asksForCall = [](const QString& status) { return status.endsWith(kWaitingForCall); };
            // Nothing said while it ran speaks of an earlier link, or of a success not yet had.
            for (const QString& status : shown) {
                if (kind == K::SerialIrDASilent) {
                    EXPECT_FALSE(status.contains(QStringLiteral("Connected"))) << status.toStdString();
                }
                if (asksForCall(status)) {
                    EXPECT_FALSE(status.contains(QStringLiteral("Log-in successful"))) << status.toStdString();
                }
            }
            // A modem log-in asks for the call once, however briefly it waits, and the request goes
            // as the wait ends.
            if (kind == K::ModemCall || kind == K::ModemNoCall) {
                EXPECT_EQ(std::count_if(shown.begin(), shown.end(), asksForCall), 1)
                    << shown.join(QStringLiteral(" / ")).toStdString();
                const auto at = std::find_if(shown.begin(), shown.end(), asksForCall);
                ASSERT_TRUE(at != shown.begin() && at != shown.end() && at + 1 != shown.end());
                EXPECT_EQ(*(at + 1), *(at - 1)) << "the line as it was before the wait";
                Comms* panel = serialWindow();
                ASSERT_NE(panel, nullptr);
                EXPECT_TRUE(panel->cmdDial->isVisible()) << "the modem's dial panel";
            } else {
                EXPECT_EQ(std::count_if(shown.begin(), shown.end(), asksForCall), 0);
            }
            // Requests go into the modem only over a call.
            if (kind == K::ModemNoCall) {
                EXPECT_EQ(requestsIntoTheModem(), modemRequestsBefore);
            }
            EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
        }
    }
}

}  // namespace
