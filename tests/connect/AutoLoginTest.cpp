// The automatic log-in: only a remembered user that the user file still holds, with the same
// type and an unchanged password line, logs in by itself.
#include "tests/connect/ConnectFixture.h"

#include "app/session/UserFile.h"
#include "app/session/ExecuteAutoLogin.h"
#include "app/session/RememberedLogin.h"

namespace {

class AutoLoginTest : public ConnectTest {
protected:
    void SetUp() override {
        ConnectTest::SetUp();
        arrangeRememberedBob();
    }
    // Three users in the file; bob (slot 2) remembered with a serial IrDA choice on COM6.
    static void arrangeRememberedBob() {
        writeStandardUsers();
        rememberUser(2);
        setStored("ConnectMode", "1");
        setStored("ConnectChan", "6");
    }
    // The store as a first start leaves it, with the off-line choice.
    static void forgetEverything() {
        platform::DeleteSetting(ConnectSettings::kSection);
        setStored("ConnectMode", "0");
    }

    // The store as a remembered log-in of the user in this slot of the current file leaves it.
    static void rememberUser(int slot) {
        ASSERT_TRUE(UserDefs::ReadUsersForLogin());
        RememberedLogin::Identity user;
        ASSERT_TRUE(RememberedLogin::IdentityOfSlot(slot, user));
        UserDefs::resetUserTable();
        setStored("Remember Last User Name & Password", "1");
        setStored("CurrentUserType", user.type);
        setStored("OperatorName", user.name);
        setStored("OperatorNameIndex", QString::number(slot - 1));
        setStored("OperatorPassword", RememberedLogin::Verifier(user));
    }

    int serialLinkLoads = 0;
    void countSerialLinkLoads() {
        CommsLinks::setSerialLinkFactory([this]() -> LinkTransport* {
            ++serialLinkLoads;
            return nullptr;
        });
    }
};

TEST_F(AutoLoginTest, TheRememberedUserLogsIn) {
    EXPECT_TRUE(AutoLogin());
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("bob"));
    EXPECT_EQ(UserDefs::CurrentUserType, kService);
    EXPECT_EQ(CommDef::LinkMode, 1);
    EXPECT_EQ(CommDef::ConnectMode, 1);
    EXPECT_EQ(CommDef::ConnectChan, 6);
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(UserDefs::UserCount, 0) << "the user table is left as it was";
}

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
        arrangeRememberedBob();
        boxes.messages.clear();
        c.arrange();
        CommDef::LinkMode = 0;
        CommDef::ConnectMode = 0;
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
    const struct {
        const char* mode;
        const char* chan;
        int linkMode;
        int port;
    } cases[] = {{"9", "77", 3, 30}, {"-4", "0", 0, 1}, {"3", "30", 3, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        setStored("ConnectMode", c.mode);
        setStored("ConnectChan", c.chan);
        ASSERT_TRUE(AutoLogin());
        EXPECT_EQ(CommDef::LinkMode, c.linkMode);
        EXPECT_EQ(CommDef::ConnectMode, c.linkMode);
        EXPECT_EQ(CommDef::ConnectChan, c.port);
    }
}

TEST_F(AutoLoginTest, OnlyTheModemChoiceBringsUpTheSerialLinkWindow) {
    countSerialLinkLoads();
    CommDef::UsbIrdaMode = true;
    SessionState::SettingToolLink = true;
    for (int mode : {0, 1, 3}) {
        setStored("ConnectMode", QString::number(mode));
        ASSERT_TRUE(AutoLogin());
    }
    EXPECT_EQ(serialLinkLoads, 0);
    setStored("ConnectMode", "2");
    ASSERT_TRUE(AutoLogin());
    EXPECT_EQ(serialLinkLoads, 1);
    EXPECT_TRUE(CommDef::UsbIrdaMode) << "left as it was";
    EXPECT_TRUE(SessionState::SettingToolLink) << "left as it was";
}

// The whole round: a log-in with the remember box, the settings save, and the next start.
TEST_F(AutoLoginTest, ALogInRememberedByTheWindowLogsInNextTime) {
    forgetEverything();
    frmConnect& w = open();
    logIn(2, QStringLiteral("PW"));
    ASSERT_EQ(UserDefs::LoggedInUser, QStringLiteral("carol"));
    w.chkRemember->setChecked(true);
    w.lblMain->clicked();
    EXPECT_FALSE(stored("OperatorPassword").contains(QStringLiteral("pw"), Qt::CaseInsensitive));
    EXPECT_NE(stored("OperatorPassword"), UserDefs::ScrambleText(QStringLiteral("PW")));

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
    boxes.inputAnswers.push_back({true, QStringLiteral(" Tolbrek ")});
    for (int i = 0; i < 3; ++i) w.lblSecret->clicked();
    ASSERT_EQ(UserDefs::CurrentUserType, QStringLiteral("Wizard"));
    w.chkRemember->setChecked(true);
    w.lblMain->clicked();
    EXPECT_EQ(stored("Remember Last User Name & Password"), QStringLiteral("1"));
    EXPECT_EQ(stored("OperatorName"), QString());
    EXPECT_EQ(stored("OperatorPassword"), QString());

    UserDefs::reset();
    UserDefs::resetUserTable();
    EXPECT_FALSE(AutoLogin());
    EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
}

}  // namespace
