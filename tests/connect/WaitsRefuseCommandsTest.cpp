// Every wait that lets window events run keeps a second command from starting inside the first:
// a click on a window that was open when the wait began does nothing, whichever wait it lands in.
#include "tests/connect/ConnectFixture.h"

#include <QPushButton>
#include <QTest>

#include "app/comms/CommFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/config/OptionProbe.h"
#include "app/common/UtilityFuncs.h"
#include "app/session/LinkWindows.h"
#include "platform/InputGate.h"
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

    FakeLink silentLink;  // written to, never answers
    OptionProbe::Timing savedProbeTiming;
};

TEST_F(WaitsRefuseCommands, ASecondCommandClickedDuringTheWaitDoesNotRun) {
    struct WaitCase {
        const char* name;
        std::function<void()> run;  // a command that waits with events running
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
             Comms panel;
             panel.cmdInitModem_Click();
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
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        OtherCommand other;
        int depthAtClick = 0;
        QTimer::singleShot(0, [&] {
            depthAtClick = platform::WaitDepth();
            QTest::mouseClick(other.button, Qt::LeftButton);
        });
        c.run();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_GT(depthAtClick, 0) << "the click landed in the wait";
        EXPECT_EQ(other.runs, 0);
        QTest::mouseClick(other.button, Qt::LeftButton);
        EXPECT_EQ(other.runs, 1) << "after the wait the other window works";
    }
}

}  // namespace
