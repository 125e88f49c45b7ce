// The serial link window's debug log by the session's rights, from its load and its first showing
// on, not only once it is activated: a session without the service tools never sees the stored
// "Deb&ug" tick, the received frames or the tall window that shows the log, and never clears the
// tick that a service or wizard session stored.
#include <QPointer>

#include "app/comms/CoreExchange.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "tests/link/SerialLinkWindowBench.h"

namespace {

constexpr int kShortHeight = 2600;  // twips: the status and modem controls only
constexpr int kTallHeight = 8370;   // with the comms log

QString storedDebugTick() { return platform::GetSetting(QStringLiteral("Comms"), QStringLiteral("Debug")); }

class SerialDebugRights : public SerialLinkWindowBench {
protected:
    SerialDebugRights() : SerialLinkWindowBench(7) {}
    void SetUp() override {
        SerialLinkWindowBench::SetUp();
        // A USB IrDA log-in: the serial link window on the adaptor's port.
        CommDef::LinkMode = 2;
        CommDef::UsbIrdaMode = true;
        // A wizard session left the tick set.
        platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Debug"), QStringLiteral("1"));
    }
    // The debug log as the window offers it: the box, the received frames, the tall window.
    static void expectDebugLog(Comms& w, bool open, bool boxEnabled) {
        EXPECT_EQ(w.chkDebug->isChecked(), open);
        EXPECT_EQ(w.chkDebug->isEnabled(), boxEnabled);
        EXPECT_EQ(w.log().debug(), open);
        EXPECT_EQ(w.height(), platform::Twips(open ? kTallHeight : kShortHeight));
    }
};

// The log-in with "Shows Serial Comms": the window is loaded by the log-in's first request and
// shown before anything activates it.
TEST_F(SerialDebugRights, ASessionWithoutTheServiceToolsNeverSeesTheStoredTick) {
    for (const char* type : {UserDefs::kEndUser, UserDefs::kCommissioning, ""}) {
        SCOPED_TRACE(type);
        logIn(type);
        QPointer<Comms> w = Comms::window();
        ASSERT_FALSE(w.isNull());
        expectDebugLog(*w, false, false);
        w->show();
        expectDebugLog(*w, false, false);

        // Received frames are not dumped; the transmitted ones stay in the log below the window.
        FuncRequest r = MakeRequest(0x0B);
        ASSERT_TRUE(ZRfunc(r));
        EXPECT_FALSE(w->log().text().contains(QStringLiteral("Rx")));
        EXPECT_EQ(w->height(), platform::Twips(kShortHeight));
        EXPECT_EQ(w->minimumHeight(), w->maximumHeight()) << "the window cannot be pulled open to show the log";

        w->Form_Activate();
        expectDebugLog(*w, false, false);
        // The session's own changes and Kill Comms save the settings: the wizard's tick stays.
        w->chkRedial->setChecked(true);
        boxes.answers = {platform::MsgResult::Yes};
        w->cmdExit->click();
        deleteUnloaded();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(storedDebugTick(), QStringLiteral("1"));
    }

    // The next service session finds the tick as the wizard left it.
    logIn(UserDefs::kServiceUser);
    Comms* w = Comms::window();
    expectDebugLog(*w, true, true);
    w->show();
    w->Form_Activate();
    expectDebugLog(*w, true, true);
}

TEST_F(SerialDebugRights, TheServiceTypesSeeTheStoredTickFromTheLoadOn) {
    for (const char* type : {UserDefs::kServiceUser, UserDefs::kMakerUser}) {
        SCOPED_TRACE(type);
        logIn(type);
        Comms* w = Comms::window();
        expectDebugLog(*w, true, true);
        w->chkDebug->setChecked(false);  // the user's own untick is stored
        EXPECT_EQ(storedDebugTick(), QStringLiteral("0"));
        w->chkDebug->setChecked(true);
        EXPECT_EQ(storedDebugTick(), QStringLiteral("1"));
        w->Unload();
        deleteUnloaded();
    }
}

// The wizard mode gets its debug controls as the window is shown, without waiting for the
// window to be activated.
TEST_F(SerialDebugRights, TheWizardModeGetsItsControlsWhenTheWindowIsShown) {
    platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Debug"), QStringLiteral("0"));
    UserDefs::WizardMode = true;
    UserDefs::LoggedInUser = UserDefs::WizardUserName();
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kWizardType);
    Comms* w = Comms::window();
    EXPECT_FALSE(w->cmdSendHex->isVisibleTo(w));
    w->show();
    expectDebugLog(*w, true, true);
    EXPECT_TRUE(w->cmdSendHex->isVisibleTo(w));
    EXPECT_TRUE(w->txtHexString->isVisibleTo(w));
    EXPECT_EQ(storedDebugTick(), QStringLiteral("1"));
}

}  // namespace
