// Every wait that lets window events run keeps a second command from starting inside the first:
// a click on a window that was open when the wait began does nothing, whichever wait it lands in.
#include "tests/connect/ConnectFixture.h"

#include <QPushButton>
#include <QTest>
#include <utility>

#include "app/comms/CommFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/config/OptionProbe.h"
#include "app/common/UtilityFuncs.h"
#include "app/session/LinkWindows.h"
#include "platform/EventWait.h"
#include "platform/InputGate.h"
#include "sim/ModemSim.h"
#include "tests/support/FakeLink.h"

namespace {

// Another window's command: a button that counts its clicks, open before the wait begins.
struct OtherCommand {
    OtherCommand() : window(std::make_unique<QWidget>()), button(new QPushButton(QStringLiteral("Go"), window.get())) {
        button->setGeometry(10, 10, 80, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++runs; });
        window->show();
    }
    std::unique_ptr<QWidget> window;
    QPushButton* button;
    int runs = 0;
};

class WaitsRefuseCommands : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        writeStandardUsers();
        CommsLinks::setIrDALink(&silentLink);
        CommDef::CommsTimeout = 2;
        CommDef::CommsRetries = 1;
        ModemDialling::timings().answerWaitMs = 40;
        ModemDialling::timings().hangupPauseMs = 40;
        savedProbeTiming = OptionProbe::timing();
        OptionProbe::setTiming({.startDelayMs = 20, .versionTimeoutSteps = 2, .optionTimeoutSteps = 2,
                                .pauseBetweenMs = 20, .pauseAtEndMs = 20});
    }
    void TearDown() override {
        OptionProbe::setTiming(savedProbeTiming);
        IrDAComms::waits = {0, 0, 0, 0};
        LinkTest::TearDown();
    }

    // A modem on the port, with the actuator at the other end of the line.
    void onTheModem() {
        if (!runner) runOnPort(modem);
        runner->call([this] { modem.setGuardTimeMs(60); });
        platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("PhoneNumber"), QStringLiteral("ATDT0123456"));
    }

    FakeLink silentLink;  // written to, never answers
    sim::ModemSim modem{actuator};
    OptionProbe::Timing savedProbeTiming;
};

TEST_F(WaitsRefuseCommands, ASecondCommandClickedDuringTheWaitDoesNotRun) {
    struct WaitCase {
        const char* name;
        std::function<void()> run;  // a command that waits with events running
        // Whether the wait meant has begun; unset: the command's first wait is the one meant.
        std::function<bool()> reached = {};
        std::function<void()> prepare = {};  // runs before the click is armed
    };
    const WaitCase cases[] = {
        {"WaitMs", [] { UtilityFuncs::WaitMs(40); }},
        {"exchange step", [] { CoreExchange::Step(); }},
        {"actuator request without an answer",
         [] {
             CommDef::LinkMode = 1;
             CommFuncs::GetSoftwareVersion();
         }},
        {"modem answer wait",
         [] {
             CommDef::LinkMode = 2;
             const auto mode = std::exchange(CommDef::ConnectMode, std::int16_t(2));  // on line by modem
             Comms panel;
             panel.cmdInitModem_Click();
             CommDef::ConnectMode = mode;
         }},
        {"hang-up pauses",
         [] {
             CommDef::LinkMode = 2;
             Comms panel;
             panel.cmdHangUp_Click();
         }},
        {"option probe pauses",
         [] {
             CommDef::LinkMode = 1;
             CheckOptions();
         }},
        {"IrDA link unload",
         [] {
             CommDef::LinkMode = 1;
             IrDAComms::waits.unloadMs = 40;
             LinkWindows::loadIrDAWindow();
             LinkWindows::unloadIrDAWindow();
         }},
        {"IrDA initialisation failure",
         [this] {
             CommDef::LinkMode = 1;
             IrDAComms::waits.initFailMs = 40;
             prepareStack = [](FakeIrDAStack& s) { s.failInitialise(QStringLiteral("No port"), -1); };
             LinkWindows::loadIrDAWindow();
             prepareStack = {};
             LinkWindows::unloadIrDAWindow();
         }},
        {"IrDA restart",
         [] {
             CommDef::LinkMode = 1;
             IrDAComms::waits.restartMs = 40;
             LinkWindows::loadIrDAWindow()->cmdRestartIrDA_Click();
             LinkWindows::unloadIrDAWindow();
         }},
        {"serial IrDA log-in",
         [this] {
             frmConnect::IrDAConnectWaitMs = 60;
             frmConnect& w = open();
             w.optMode[1]->click();
             logIn(0, QStringLiteral("Secret1"));
         }},
        {"setting tool request without an answer",
         [] {
             CommDef::LinkMode = 1;
             CommFuncs::ReadToolFormat();
         }},
        // The log-in waits for the user to dial from the Communications window: that window stays
        // usable, the others do not.
        {"modem call wait of the log-in",
         [this] {
             frmConnect::ModemCallWaitMs = 60;
             frmConnect& w = open();
             w.optMode[2]->click();
             logIn(0, QStringLiteral("Secret1"));
             if (Comms* panel = Comms::loadedWindow()) panel->Unload();
         },
         [this] {
             return window && window->lblStatus->text().endsWith(
                                  QStringLiteral("Waiting for the modem call: Dial from the Communications window"));
         },
         [this] { onTheModem(); }},
        {"hang-up of a call before the port closes", [] { Comms::loadedWindow()->Unload(); }, {},
         [this] {
             onTheModem();
             CommDef::LinkMode = 2;
             Comms* panel = LinkWindows::serialWindow();
             ASSERT_NE(panel, nullptr);
             panel->cmdDial_Click();
             ASSERT_TRUE(platform::PumpEvents(5000, [&] { return panel->modemCallUp(); }));
         }},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare) c.prepare();
        OtherCommand other;
        int depthAtClick = 0;
        // Checked at every pass of the event loop until the wait meant is reached.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (c.reached && !c.reached()) return;
            user.stop();
            depthAtClick = platform::WaitDepth();
            QTest::mouseClick(other.button, Qt::LeftButton);
        });
        user.start(0);
        c.run();
        user.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_GT(depthAtClick, 0) << "the click landed in the wait";
        EXPECT_EQ(other.runs, 0);
        QTest::mouseClick(other.button, Qt::LeftButton);
        EXPECT_EQ(other.runs, 1) << "after the wait the other window works";
    }
}

}  // namespace
