// The automatic log-in: only a remembered user that the user file still holds, with the same
// type and an unchanged password line, logs in by itself.
#include "tests/connect/ConnectFixture.h"

#include "app/comms/CommFuncs.h"
#include "app/session/ExecuteAutoLogin.h"
#include "app/common/GlobalsAndDefs.h"
#include "platform/EventWait.h"
#include "sim/ModemSim.h"
#include "tests/support/FakeLink.h"

namespace {

// Every test starts with bob remembered and the off-line choice stored, a state in which AutoLogin
// succeeds. A test then changes only the part it is about. The arranging is static and repeatable,
// so a loop over cases can restore that state between rounds.
class AutoLoginTest : public ConnectTest {
protected:
    void SetUp() override {
        ConnectTest::SetUp();
        arrangeRememberedBob();
    }
    // Three users in the file; bob (slot 2) remembered with the off-line choice and COM6.
    static void arrangeRememberedBob() {
        writeStandardUsers();
        rememberUser(2);
        // The off-line choice needs no port or link, which keeps these tests to the user checks
        // alone.
        setStored("ConnectMode", "0");
        setStored("ConnectChan", "6");
    }
    // The store as a first start leaves it, with the off-line choice.
    static void forgetEverything() {
        // The whole section goes, including the remember flag and the stored user. Only the
        // connection choice is put back, so that the log-in window can complete without a link.
        platform::DeleteSetting(ConnectSettings::kSection);
        setStored("ConnectMode", "0");
    }

};

TEST_F(AutoLoginTest, TheRememberedUserLogsIn) {
    EXPECT_TRUE(AutoLogin());
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("bob"));
    EXPECT_EQ(UserDefs::CurrentUserType, kService);
    EXPECT_EQ(CommDef::LinkMode, 0);
    EXPECT_EQ(CommDef::ConnectMode, 0);
    EXPECT_EQ(CommDef::ConnectChan, 6);
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(UserDefs::UserCount, 0) << "the user table is left as it was";
}

// One way to spoil the arranged state. messageShown tells whether the refusal is expected to open
// a message box or to stay silent.
struct RefusalCase {
    const char* name;
    std::function<void()> arrange;
    bool messageShown;
};

TEST_F(AutoLoginTest, AnythingElseIsRefusedAndChangesNothing) {
    const RefusalCase cases[] = {
        {"remember flag 0", [] { setStored("Remember Last User Name & Password", "0"); }, false},
        {"remember flag missing",
         [] { platform::DeleteSetting(ConnectSettings::kSection, ConnectSettings::kRemember); }, false},
        {"password changed",
         [] {
             // The file is rewritten with bob's type unchanged and one character added to his
             // password, so the stored verifier no longer matches his line.
             writeUsers({{"alice", "Secret1", kEndUser}, {"bob", "Hammer2", kService}, {"carol", "pw", kEndUser}});
         },
         false},
        {"user removed", [] { writeUsers({{"alice", "Secret1", kEndUser}, {"carol", "pw", kEndUser}}); }, false},
        {"type changed",
         [] { writeUsers({{"alice", "Secret1", kEndUser}, {"bob", "Hammer", kEndUser}, {"carol", "pw", kEndUser}}); },
         false},
        {"wizard session",
         [] {
             setStored("CurrentUserType", "Wizard");
             setStored("OperatorName", "");
         },
         false},
        {"no verifier", [] { setStored("OperatorPassword", ""); }, false},
        {"user file missing", [] { QFile::remove(UserDefs::UserFilePath()); }, false},
        {"user file damaged",
         [] {
             // A failed assertion returns from this lambda only; the loop then goes on to its own
             // checks. Of all the cases, only a damaged file is expected to show a message; a
             // missing one is refused silently.
             QFile f(UserDefs::UserFilePath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("garbage\r\n");
         },
         true},
        {"connection choice holds no number", [] { setStored("ConnectMode", "modem"); }, false},
        {"port holds no number", [] { setStored("ConnectChan", "x"); }, false},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have rewritten or removed the user file or changed the store, so
        // each round builds both again before spoiling one thing.
        arrangeRememberedBob();
        boxes.messages.clear();
        c.arrange();
        CommDef::LinkMode = 0;
        CommDef::ConnectMode = 0;
        // Port 2 differs from the stored 6, so a refusal that had already copied the stored port
        // would show up below.
        CommDef::ConnectChan = 2;
        EXPECT_FALSE(AutoLogin());
        EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
        EXPECT_TRUE(UserDefs::CurrentUserType.isEmpty());
        EXPECT_EQ(CommDef::LinkMode, 0);
        EXPECT_EQ(CommDef::ConnectMode, 0);
        EXPECT_EQ(CommDef::ConnectChan, 2);
        EXPECT_EQ(!boxes.messages.empty(), c.messageShown);
    }
}

TEST_F(AutoLoginTest, StoredIndicesAreBroughtIntoTheirRanges) {
    // Static because the factory hands out its address, and a local object would be gone while the
    // link code could still hold that pointer.
    static FakeLink serial;  // an open serial port for the USB IrDA choice; outlives the test
    CommsLinks::setSerialLinkFactory([]() -> LinkTransport* { return &serial; });
    const struct {
        const char* mode;
        const char* chan;
        int connectMode;
        int linkMode;
        int port;
    } cases[] = {{"9", "77", 3, 2, 30}, {"-4", "0", 0, 0, 1}, {"3", "30", 3, 2, 30}};
    // Out-of-range numbers are moved to the nearest limit and do not cause a refusal: choice 9
    // becomes 3 and port 77 becomes 30, while choice -4 becomes 0 and port 0 becomes 1. The last
    // case is already at the upper limits and stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        setStored("ConnectMode", c.mode);
        setStored("ConnectChan", c.chan);
        ASSERT_TRUE(AutoLogin());
        EXPECT_EQ(CommDef::ConnectMode, c.connectMode);
        EXPECT_EQ(CommDef::LinkMode, c.linkMode);
        EXPECT_EQ(CommDef::ConnectChan, c.port);
    }
}

// --- The link of the stored choice ---

// Each stored connection choice brings up its link as a log-in would, and a request then reaches
// the simulated actuator behind it. Bob is remembered; each test stores its choice.
class AutoLoginLink : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        writeStandardUsers();
        rememberUser(2);
        // Long enough for the modem's answer to arrive while the shown panel is first painted.
        ModemDialling::timings().answerWaitMs = 1000;
        GlobalsAndDefs::MainSoftwareType = 0;
    }
    // The software type is the evidence that a reply arrived. SetUp puts it to 0, and a nonzero
    // value after the request means that the answer came back over the link, so this proves
    // something only while the value is still 0 beforehand.
    static bool actuatorAnswers() {
        CommFuncs::GetSoftwareVersion();
        return GlobalsAndDefs::MainSoftwareType != 0;
    }

    std::unique_ptr<sim::ModemSim> modem;  // ends after the runner that drives it
};

TEST_F(AutoLoginLink, SerialIrDAStartsTheStackAndReachesTheActuator) {
    setStored("ConnectMode", "1");
    // Set before the log-in, because the stack is created during it. The two hooks join both
    // directions: frames the stack sends go to the actuator, and the actuator's bytes are
    // delivered back to the stack.
    prepareStack = [this](FakeIrDAStack& stack) {
        actuator.setOutput([&stack](const QByteArray& bytes) { stack.deliver(bytes); });
        stack.onOutput = [this](const QByteArray& frame) { actuator.receive(frame); };
    };
    ASSERT_TRUE(AutoLogin());
    EXPECT_EQ(CommDef::LinkMode, 1);
    ASSERT_NE(CommsLinks::irdaLink(), nullptr) << "the IrDA link window is loaded";
    ASSERT_EQ(stacks.size(), 1u);
    EXPECT_TRUE(stacks[0]->initialised());
    // The first part of the recorded call is the port the stack was started on, which has to be
    // the stored one.
    ASSERT_EQ(stacks[0]->initialiseCalls.size(), 1u);
    EXPECT_EQ(stacks[0]->initialiseCalls[0].first, kPort);
    EXPECT_TRUE(actuatorAnswers());
    EXPECT_EQ(serialWindow(), nullptr) << "the port is the stack's";
}

TEST_F(AutoLoginLink, UsbIrDAOpensThePortWithTheStoredAdaptorsLineSettings) {
    runOnPort(actuator);
    setStored("ConnectMode", "3");
    setStored("Dongle Type", "2");  // the log-in window would select "Win7 at 9600"
    ASSERT_TRUE(AutoLogin());
    // Link mode 2 is shared by the modem and the USB adaptor; the UsbIrdaMode flag is what tells
    // them apart.
    EXPECT_EQ(CommDef::LinkMode, 2);
    EXPECT_TRUE(CommDef::UsbIrdaMode);
    EXPECT_EQ(CommDef::ConnectMode, 3);
    ASSERT_NE(serialWindow(), nullptr);
    EXPECT_TRUE(serialWindow()->portOpen());
    // The window exists only to own the port in this mode and stays hidden, unlike the modem's
    // dial panel.
    EXPECT_FALSE(serialWindow()->isVisible());
    EXPECT_EQ(serialWindow()->MSComm1().port().baudRate(), 9600);
    EXPECT_TRUE(actuatorAnswers());
}

TEST_F(AutoLoginLink, ModemShowsTheDialPanelAndTheCallReachesTheActuator) {
    platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("PhoneNumber"), QStringLiteral("ATDT0123456"));
    modem = std::make_unique<sim::ModemSim>(actuator);
    // The modem stands at the port with the actuator behind it, so requests reach the actuator
    // only once a call is up.
    runOnPort(*modem);
    setStored("ConnectMode", "2");
    // Starting with the flag set shows that the log-in clears it; starting with false would prove
    // nothing.
    CommDef::UsbIrdaMode = true;  // left from an earlier USB IrDA log-in
    ASSERT_TRUE(AutoLogin());
    EXPECT_EQ(CommDef::LinkMode, 2);
    EXPECT_FALSE(CommDef::UsbIrdaMode) << "the modem is the link";
    Comms* panel = serialWindow();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->cmdDial->isVisible());
    EXPECT_EQ(panel->lblStatus[1]->text(), QStringLiteral("Command OK")) << "its load initialised the modem";

    // The log-in only shows the panel and prepares the modem. The call itself begins with this
    // click, and events have to be processed for up to five seconds until it is up.
    panel->cmdDial->click();
    ASSERT_TRUE(platform::PumpEvents(5000, [panel] { return panel->modemCallUp(); }))
        << panel->txtDecode->toPlainText().toStdString();
    EXPECT_TRUE(actuatorAnswers());
}

TEST_F(AutoLoginLink, OffLineBringsUpNoLink) {
    setStored("ConnectMode", "0");
    ASSERT_TRUE(AutoLogin());
    EXPECT_EQ(CommDef::LinkMode, 0);
    EXPECT_EQ(CommDef::ConnectMode, 0);
    EXPECT_EQ(serialWindow(), nullptr);
    EXPECT_EQ(CommsLinks::irdaLink(), nullptr);
}

// A link that cannot come up: nobody is logged in, the session is as it was and no link window
// is left; the menu then shows the log-in window.
TEST_F(AutoLoginLink, ALinkThatCannotComeUpLogsNobodyIn) {
    const struct {
        const char* what;
        const char* mode;
    } cases[] = {{"IrDA stack refuses", "1"}, {"modem port absent", "2"}, {"USB IrDA port absent", "3"}};
    // The path leads to no device, so opening the port fails for the modem and for the USB
    // adaptor. The IrDA stack never gets that far and is made to refuse by its own hook below.
    platform::setDevicePathForPort(kPort, env.filePath(QStringLiteral("no-such-port")));
    Comms::InstallAsSerialLink();
    prepareStack = [](FakeIrDAStack& stack) {
        stack.failInitialise(QStringLiteral("Port could not be opened"), ZandrellIrDA::E_FAIL);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setStored("ConnectMode", c.mode);
        CommDef::LinkMode = 0;
        CommDef::ConnectMode = 0;
        CommDef::UsbIrdaMode = false;
        EXPECT_FALSE(AutoLogin());
        EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
        EXPECT_TRUE(UserDefs::CurrentUserType.isEmpty());
        EXPECT_EQ(CommDef::LinkMode, 0);
        EXPECT_EQ(CommDef::ConnectMode, 0);
        EXPECT_FALSE(CommDef::UsbIrdaMode);
        // Qt carries out deleteLater only when deferred deletes are processed. No event loop runs
        // here, so they are sent by hand before checking that no link window is left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(serialWindow(), nullptr);
        EXPECT_EQ(CommsLinks::irdaLink(), nullptr);
    }
}

// The whole round: a log-in with the remember box, the settings save, and the next start.
TEST_F(AutoLoginTest, ALogInRememberedByTheWindowLogsInNextTime) {
    forgetEverything();
    frmConnect& w = open();
    // The index counts from 0 here, so 2 is carol, whereas rememberUser(2) above means bob. Her
    // password is "pw" in the file, so this also shows that the case of the letters is ignored.
    logIn(2, QStringLiteral("PW"));
    ASSERT_EQ(UserDefs::LoggedInUser, QStringLiteral("carol"));
    w.chkRemember->setChecked(true);
    // Leaving through this label is what saves the settings, so the box has to be ticked before
    // it.
    w.lblMain->clicked();
    // What is stored may contain the password in no letter case, and it must also differ from the
    // plainly scrambled text.
    EXPECT_FALSE(stored("OperatorPassword").contains(QStringLiteral("pw"), Qt::CaseInsensitive));
    EXPECT_NE(stored("OperatorPassword"), UserDefs::ScrambleText(QStringLiteral("PW")));

    // Clearing the session and the user table imitates a new start: AutoLogin then has only the
    // store and the user file to work from.
    UserDefs::reset();
    UserDefs::resetUserTable();
    EXPECT_TRUE(AutoLogin());
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("carol"));
    EXPECT_EQ(UserDefs::CurrentUserType, kEndUser);
}

TEST_F(AutoLoginTest, AWizardSessionIsNotRemembered) {
    forgetEverything();
    frmConnect& w = open();
    logIn(1, QStringLiteral("hammer"));
    ASSERT_EQ(UserDefs::CurrentUserType, kService);
    // The answer is queued before the clicks because the input box takes it from this list. The
    // spaces around it show that it is trimmed before it is compared.
    boxes.inputAnswers.push_back({true, QStringLiteral(" Tolbrek ")});
    for (int i = 0; i < 3; ++i) w.lblSecret->clicked();
    ASSERT_EQ(UserDefs::CurrentUserType, QStringLiteral("Wizard"));
    w.chkRemember->setChecked(true);
    w.lblMain->clicked();
    // The flag is saved as ticked, but name and verifier are stored empty. That missing user, not
    // the flag, is what makes the next AutoLogin refuse.
    EXPECT_EQ(stored("Remember Last User Name & Password"), QStringLiteral("1"));
    EXPECT_EQ(stored("OperatorName"), QString());
    EXPECT_EQ(stored("OperatorPassword"), QString());

    UserDefs::reset();
    UserDefs::resetUserTable();
    EXPECT_FALSE(AutoLogin());
    EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
}

}  // namespace
