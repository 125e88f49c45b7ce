// The log-in window without a link: its controls, its load, the option handlers' layout, the
// password check and the remembered log-in, Log Out and the pages it unloads, the wizard strip,
// the user editor, the Main Menu link and the window's unload.
#include "tests/connect/ConnectFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QMouseEvent>
#include <QUrl>
#include <map>

#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/monitor/frmDoctor.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "app/session/RememberedLogin.h"
#include "app/session/dlgAddUser.h"
#include "platform/AnsiText.h"
#include "platform/Browser.h"

namespace {

// Drives the log-in window by clicks and signals and checks what it shows, what it stores and
// which session variables it changes. Fixtures write the user file and stored settings, then
// open() loads the window, which reads both, so whatever the load should see must be in place
// first. The session state is global and shared with the window's handlers; boxes records the
// messages, and stored() reads settings back. Tests needing a fresh load delete the window and
// open another. Destroying a shown window can save its choices, so stored values for the next load
// are written after that.
QString captionOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return QStringLiteral("<no caption>");
}

// Carries out pending deleteLater() calls at once. Without it an unloaded page could still exist
// when a test asks whether it is gone, as no event loop runs in between.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Starts every test with the standard users and a stored off-line mode. The helpers below turn the
// window's layout into strings and numbers that the tables can compare; they need an open window.
class frmConnectTest : public ConnectTest {
protected:
    // Only prepares the file and the settings. The window is not opened here, so a test can still
    // change both before it calls open().
    void SetUp() override {
        ConnectTest::SetUp();
        writeStandardUsers();
        setStored("ConnectMode", "0");  // off-line: no link window comes up
    }
    // The connection controls that are not hidden themselves (a hidden frame hides its
    // buttons too, but their own state is what the layout sets).
    std::string shownControls() const {
        QStringList shown;
        // The fixed order of this list is the order in the expected strings, so a table row must
        // name its controls in the same order.
        for (const char* name : {"lblPort", "cboPort", "fraDongleType", "fraActorST", "optDongle_0", "optDongle_1",
                                 "optDongle_2"})
            if (!window->findChild<QWidget*>(QLatin1String(name))->isHidden()) shown << QLatin1String(name);
        return shown.join(' ').toStdString();
    }
    // Joins the three captions with a bar, so an empty first caption shows up as a leading bar, as
    // in "|Extended Systems|Quenvax".
    std::string dongleCaptions() const {
        return QStringList{window->optDongle[0]->text(), window->optDongle[1]->text(), window->optDongle[2]->text()}
            .join('|')
            .toStdString();
    }
    // Gives the index of the checked option, or -1 if none is checked, which no table row expects.
    int checkedMode() const {
        for (int i = 0; i < 4; ++i)
            if (window->optMode[i]->isChecked()) return i;
        return -1;
    }
    // Works as checkedMode() does, for the three adaptor buttons; the index is also the number the
    // load cases store as the dongle type, where only 1 and 2 are kept.
    int checkedDongle() const {
        for (int i = 0; i < 3; ++i)
            if (window->optDongle[i]->isChecked()) return i;
        return -1;
    }
};

// --- Controls and captions ---

TEST_F(frmConnectTest, ControlsCarryTheirNamesAndTheTextTableCaptions) {
    frmConnect& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tazmek ZR-KESTRIX"));
    EXPECT_TRUE(PageOpenFlags::ConnectPageOpen);
    // Maps object names to captions. The names matter as much as the texts, since findChild()
    // looks the controls up by them; an ampersand marks the keyboard shortcut.
    const std::map<QString, QString> captions{
        {"lblConnect", "Configure PC-Actuator Connection and Log-In"},
        {"fraUser", "Step 1: Select User"},
        {"fraConnectMode", "Step 2: Select Connect Mode"},
        {"fraLogIn", "Step 3: Log In"},
        {"lblOperatorName", "&Name:"},
        {"lblEnterPW", "Pass&word:"},
        {"cmdAddNewUser", "&Edit User Details"},
        {"optMode_0", "Off Line - &Review File"},
        {"optMode_1", "On Line - &Serial IrDA Connect"},
        {"optMode_2", "&Modem"},
        {"optMode_3", "On Line - &USB IrDA Connect"},
        {"lblPort", "&Port:"},
        {"chkRemember", "Remem&ber Name && Password (Auto-Login)"},
        {"lblWarning", "Password Protection Disabled"},
        {"lblMain", "Main Menu"},
        {"fraDongleType", "IrDA PC Adaptor Type"},
        {"fraActorST", "Connection"},
        {"OptConMode_0", "ZR or ZRT"},
        {"OptConMode_1", "Setting Tool"},
        {"ShowsSerialComms", "Shows Serial Comms"},
        {"cmdLogin", "&Log In"},
        {"cmdLogout", "Log &Out"},
        {"lblStatus", "Status: No user logged in"},
    };
    for (const auto& [name, caption] : captions) {
        const QWidget* c = w.findChild<QWidget*>(name);
        // Ends the test on a missing control, because the next line would read the caption through
        // a null pointer.
        ASSERT_NE(c, nullptr) << name.toStdString();
        EXPECT_EQ(captionOf(c), caption) << name.toStdString();
    }
    // These controls have no fixed caption to compare, so only their presence under the expected
    // name is checked.
    for (const char* name : {"cboName", "txtPassword", "cboPort", "optDongle_0", "optDongle_1", "optDongle_2",
                             "shpHotSquare", "imgMainMenu", "imgHelp", "lblSecret"})
        EXPECT_NE(w.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.txtPassword->maxLength(), 20);
    EXPECT_EQ(w.imgHelp->toolTip(), QStringLiteral("Launch Help for this page"));
    // The list is zero-based and the ports start at 1: entry 0 is COM1 and entry 29 is COM30.
    // Checking the count first keeps the item lookups within the list.
    ASSERT_EQ(w.cboPort->count(), 30);
    EXPECT_EQ(w.cboPort->itemText(0), QStringLiteral("COM1"));
    EXPECT_EQ(w.cboPort->itemText(29), QStringLiteral("COM30"));
    // The standard user file gives three entries with bob at index 1; many tests below log in by
    // these positions.
    EXPECT_EQ(w.cboName->count(), 3);
    EXPECT_EQ(w.cboName->itemText(1), QStringLiteral("bob"));
    EXPECT_EQ(w.cboName->currentIndex(), 0);
}

// --- Loading ---

struct LoadCase {
    const char* name;
    // What the store holds before the load. A key left out is missing from the store, so the
    // window has to use its default.
    std::map<QString, QString> storedValues;
    // The values expected after the load. The port counts from 1, so the selected entry of the
    // list is one less: port 12 is entry 11.
    int linkMode, mode, dongle, port;
    const char* shown;
    const char* dongleCaptions;
};

// Each row loads a new window from its own stored values and checks the globals, the controls and
// what was written back. Values outside a range move to its nearest end: mode 17 becomes 3 and -3
// becomes 0, adaptor 0 becomes 1 and 7 becomes 2, port 99 becomes 30 and -5 becomes 1.
TEST_F(frmConnectTest, LoadTakesTheStoredChoicesWithinTheirRanges) {
    // Serial IrDA leaves the first adaptor caption as it was; the other choices set all three.
    const char* serialIrDA = "|Extended Systems|Quenvax";
    const char* others = "Win7 at 115200|Extended Systems|Quenvax";
    const char* usb = "Win7 at 115200|Windows XP|Win7 at 9600";
    const char* usbShown = "lblPort cboPort fraDongleType fraActorST optDongle_0 optDongle_1 optDongle_2";
    const LoadCase cases[] = {
        {"nothing stored", {}, 1, 1, 1, 4, "lblPort cboPort fraDongleType optDongle_1 optDongle_2", serialIrDA},
        {"off-line still shows the port",
         {{"ConnectMode", "0"}, {"Dongle Type", "2"}, {"ConnectChan", "12"}},
         0, 0, 2, 12, "lblPort cboPort optDongle_1 optDongle_2", others},
        {"modem", {{"ConnectMode", "2"}}, 2, 2, 1, 4, "lblPort cboPort fraActorST optDongle_1 optDongle_2", others},
        {"USB IrDA keeps LinkMode 3 until Log In", {{"ConnectMode", "3"}, {"ConnectChan", "30"}}, 3, 3, 1, 30, usbShown,
         usb},
        {"out of range values are clamped",
         {{"ConnectMode", "17"}, {"Dongle Type", "0"}, {"ConnectChan", "99"}},
         3, 3, 1, 30, usbShown, usb},
        {"below the ranges",
         {{"ConnectMode", "-3"}, {"Dongle Type", "7"}, {"ConnectChan", "-5"}},
         0, 0, 2, 1, "lblPort cboPort optDongle_1 optDongle_2", others},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the settings are deleted, because the window's destruction writes its
        // choices to the store and would spoil the next row. In the first row the pointer is null
        // and the delete does nothing.
        delete window.data();
        platform::DeleteSetting(ConnectSettings::kSection);
        for (const auto& [key, value] : c.storedValues) setStored(key, value);
        // Both flags are set to the opposite of what is expected, so the checks below prove that
        // the load resets them.
        SessionState::SettingToolLink = true;
        SessionState::ConnectSettingsSaved = true;
        frmConnect& w = open();
        EXPECT_EQ(CommDef::LinkMode, c.linkMode);
        EXPECT_EQ(CommDef::ConnectMode, c.mode);
        EXPECT_EQ(checkedMode(), c.mode);
        EXPECT_EQ(checkedDongle(), c.dongle);
        EXPECT_EQ(CommDef::ConnectChan, c.port);
        // For the row with port 99 the port is limited to 30, and entry 29 must be selected.
        EXPECT_EQ(w.cboPort->currentIndex(), c.port - 1);
        EXPECT_EQ(shownControls(), c.shown);
        EXPECT_EQ(dongleCaptions(), c.dongleCaptions);
        // The handlers wrote the choices back, in their ranges.
        EXPECT_EQ(stored("ConnectMode"), QString::number(c.mode));
        EXPECT_EQ(stored("Dongle Type"), c.dongle == 1 ? QStringLiteral("1") : QStringLiteral("2"));
        EXPECT_TRUE(w.OptConMode[0]->isChecked());
        EXPECT_FALSE(SessionState::SettingToolLink);
        EXPECT_FALSE(SessionState::ConnectSettingsSaved);
        EXPECT_FALSE(w.ShowsSerialComms->isChecked());
        EXPECT_TRUE(boxes.messages.empty());
    }
}

TEST_F(frmConnectTest, LoadShowsWhoIsLoggedInAlready) {
    // Has to be set before open(), since the load writes the status line from it.
    UserDefs::LoggedInUser = QStringLiteral("bob");
    frmConnect& w = open();
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Status: User 'bob' already logged in"));
    EXPECT_EQ(UserDefs::CurrentUserType, kEndUser) << "not remembering: the type starts as End User";
}

TEST_F(frmConnectTest, AFileWithoutUsersListsThePlaceholderAndLetsTheEmptyPasswordIn) {
    // An empty user table replaces the standard one. The list then shows one placeholder entry and
    // hides the password box, and the click below logs in under the placeholder's own text as an
    // End User.
    writeUsers({});
    frmConnect& w = open();
    ASSERT_EQ(w.cboName->count(), 1);
    EXPECT_EQ(w.cboName->itemText(0), QStringLiteral("No Users Available"));
    // isVisibleTo() asks whether the control would show if the window did, so the answer does not
    // depend on the window itself being on the screen.
    EXPECT_FALSE(w.txtPassword->isVisibleTo(&w));
    EXPECT_FALSE(w.lblEnterPW->isVisibleTo(&w));
    w.cmdLogin->click();
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("No Users Available"));
    EXPECT_EQ(UserDefs::CurrentUserType, kEndUser) << "a log-in never leaves the type empty";
    EXPECT_TRUE(boxes.messages.empty());
}

// A user file that is there but cannot be read (no file at all is a first start) leaves the list
// empty, and nobody logs in without an entry of the list.
TEST_F(frmConnectTest, AnUnreadableFileLeavesTheListEmptyAndNobodyLogsIn) {
    const QString path = UserDefs::UserFilePath();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));  // a folder where the file should be
    frmConnect& w = open();
    // The load itself reports the failure; the test stops here if it did not, since the later
    // messages would be compared against the wrong state.
    ASSERT_EQ(boxes.texts(), QStringList{"Error 3021 - Problem reading User File"});
    EXPECT_EQ(w.cboName->count(), 0);
    // Cleared only once, so the last check sees both later messages in order: the refused log-in,
    // then the refused user editor.
    boxes.messages.clear();
    w.cmdLogin->click();
    const QString refused = QStringLiteral("No user to log in - the name list is empty");
    EXPECT_EQ(boxes.texts(), QStringList{refused});
    EXPECT_EQ(w.lblStatus->text(), refused);
    EXPECT_EQ(UserDefs::LoggedInUser, QString());
    w.cmdAddNewUser->click();
    EXPECT_EQ(boxes.texts(), (QStringList{refused, "No user logged in - please log in first"}));
}

// --- The connection option's layout ---

struct LayoutCase {
    // The option clicked first. It matters because a mode changes only part of the layout and the
    // rest stays as the earlier mode left it.
    int from;
    int to;
    const char* shown;
    const char* dongleCaptions;
};

// Checks transitions, not single modes. Going 1 to 2 leaves the target frame hidden, while 3 to 2
// leaves it shown, and 3 to 0 keeps the USB captions. The window opens off-line, which sets all
// three captions, so serial IrDA here keeps a first caption that is empty after a direct load.
TEST_F(frmConnectTest, EachConnectionOptionLaysOutItsControls) {
    const char* usb = "Win7 at 115200|Windows XP|Win7 at 9600";
    const char* serialIrDA = "Win7 at 115200|Extended Systems|Quenvax";
    const LayoutCase cases[] = {
        {3, 0, "optDongle_0 optDongle_1 optDongle_2", usb},
        {3, 1, "lblPort cboPort fraDongleType optDongle_1 optDongle_2", serialIrDA},
        {1, 2, "lblPort cboPort optDongle_1 optDongle_2", serialIrDA},  // the target stays hidden
        {3, 2, "lblPort cboPort fraActorST optDongle_0 optDongle_1 optDongle_2", usb},  // and shown
        {1, 3, "lblPort cboPort fraDongleType fraActorST optDongle_0 optDongle_1 optDongle_2", usb},
    };
    frmConnect& w = open();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        // All rows use the same window, so each row first clicks its starting option to be
        // independent of where the row before it ended.
        w.optMode[c.from]->click();
        w.optMode[c.to]->click();
        EXPECT_EQ(shownControls(), c.shown);
        EXPECT_EQ(dongleCaptions(), c.dongleCaptions);
        EXPECT_EQ(CommDef::ConnectMode, c.to);
        EXPECT_EQ(stored("ConnectMode"), QString::number(c.to));
    }
    EXPECT_TRUE(boxes.messages.empty());
}

// The wording depends on the order of the choices. Choosing the tool while USB IrDA is on gives
// the first text; choosing USB IrDA while the tool is already the target gives the second. The
// clicks on off-line and on the ZR target must add no message, as the whole list is compared.
TEST_F(frmConnectTest, TheSettingToolTargetAsksTheUserToAlignTheDongle) {
    frmConnect& w = open();
    w.optMode[3]->click();
    w.OptConMode[1]->click();
    EXPECT_TRUE(SessionState::SettingToolLink);
    w.optMode[0]->click();
    w.optMode[3]->click();  // the USB IrDA option with the tool as the target
    w.OptConMode[0]->click();
    EXPECT_FALSE(SessionState::SettingToolLink);
    EXPECT_EQ(boxes.texts(), (QStringList{"Please align IrDA dongle and Tunewand. Press the download button on the "
                                          "Setting Tool  and then Click 'Log In'",
                                          "Please align IrDA dongle and Tunewand.  Click 'Log In' and then press the "
                                          "download button on the Setting Tool"}));
    for (const auto& m : boxes.messages) EXPECT_EQ(m.title, QStringLiteral("ZR-Kestrix"));
}

TEST_F(frmConnectTest, AdaptorAndPortChoicesAreStoredAtOnce) {
    frmConnect& w = open();
    w.optDongle[2]->click();
    EXPECT_EQ(stored("Dongle Type"), QStringLiteral("2"));
    // The first adaptor button has no stored value of its own, so the 2 from the click before must
    // remain.
    w.optDongle[0]->click();
    EXPECT_EQ(stored("Dongle Type"), QStringLiteral("2"));
    w.optDongle[1]->click();
    EXPECT_EQ(stored("Dongle Type"), QStringLiteral("1"));

    w.cboPort->setCurrentIndex(8);
    // activated() is the signal of a user's choice, and setCurrentIndex() does not send it. Entry
    // 8 stands for port 9.
    emit w.cboPort->activated(8);
    EXPECT_EQ(CommDef::ConnectChan, 9);
    EXPECT_EQ(stored("ConnectChan"), QStringLiteral("9"));
}

// --- The password check ---

struct PasswordCase {
    // The position in the name list: 0 is alice, 1 is bob and 2 is carol.
    int entry;
    const char* typed;
    bool passes;
};

// Each row logs in from the same prepared session. A right password replaces the user and the
// type; a wrong one must leave both as they were and only give the message. The rows include
// another user's password and an empty one.
TEST_F(frmConnectTest, ThePasswordIsCheckedWithoutRegardToCase) {
    const PasswordCase cases[] = {
        {0, "Secret1", true}, {0, "sECRET1", true}, {1, "HAMMER", true},
        {0, "Secret", false}, {1, "Secret1", false}, {2, "", false},
    };
    frmConnect& w = open();
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + " " + c.typed);
        boxes.messages.clear();
        // Marker values that no log-in in this table produces, so a refused row can prove that it
        // changed neither of them.
        UserDefs::LoggedInUser = QStringLiteral("before");
        UserDefs::CurrentUserType = QStringLiteral("Tazmek");
        // All four are set again in each row, because a click clears them whether or not the
        // password passes.
        OptionDefs::IsZRTActuator = SessionState::ConfigFileReady = SessionState::ScanDone =
            GetAndSaveSettings::SettingsLoaded = true;
        logIn(c.entry, QLatin1String(c.typed));
        // The four flags are cleared by every click.
        EXPECT_FALSE(OptionDefs::IsZRTActuator || SessionState::ConfigFileReady || SessionState::ScanDone ||
                     GetAndSaveSettings::SettingsLoaded);
        if (c.passes) {
            EXPECT_TRUE(boxes.messages.empty());
            EXPECT_EQ(UserDefs::LoggedInUser, w.cboName->itemText(c.entry));
            EXPECT_EQ(w.lblStatus->text(), QStringLiteral("User: ") + w.cboName->itemText(c.entry) +
                                                 QStringLiteral("\r\nLog-in successful\r\nUser Type: ") +
                                                 UserDefs::CurrentUserType + QStringLiteral("\r\nConnect Mode: OFFLINE"));
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{"Incorrect password - please try again"});
            EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Incorrect password - please try again"));
            EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("before"));
            EXPECT_EQ(UserDefs::CurrentUserType, QStringLiteral("Tazmek"));
        }
        // Checked after both outcomes, so a refused log-in can be tried again in the same window.
        EXPECT_TRUE(w.cmdLogin->isEnabled());
    }
}

// An older installation's user file holds each password itself in its password line. A log-in
// with it passes once and puts the salted hash in its place; every other line stays as it was.
TEST_F(frmConnectTest, AnOldPasswordLineLogsInOnceAndComesBackHashed) {
    const QStringList old{"#USERCOUNT 2", "#USER RECORD", "alice", "Secret1",       "End User",
                          "#USER RECORD", "bob",          "Hammer", "Tazmek Service"};
    // Reads the file afresh at every call and unscrambles it line by line, so the checks see what
    // is on the disk and not the table in memory. A file that cannot be opened gives an empty
    // list.
    const auto fileLines = [] {
        QFile f(UserDefs::UserFilePath());
        QStringList lines;
        if (f.open(QIODevice::ReadOnly))
            for (const QString& line : platform::splitAnsiLines(f.readAll())) lines << UserDefs::UnscrambleText(line);
        return lines;
    };
    QByteArray bytes;
    // Each line is scrambled by itself and the line end is added afterwards, which lets the reader
    // split the file before it unscrambles.
    for (const QString& line : old) bytes += platform::toAnsi(UserDefs::ScrambleText(line)) + "\r\n";
    // Replaces the standard user file before the window is opened, so the load reads the old
    // layout.
    env.writeFile(QStringLiteral("userdat.zrp"), bytes);
    frmConnect& w = open();

    // A wrong password against an old line must not cause a rewrite, so the file is compared as a
    // whole.
    logIn(1, QStringLiteral("Hamster"));
    EXPECT_EQ(boxes.texts(), QStringList{"Incorrect password - please try again"});
    EXPECT_EQ(fileLines(), old);

    boxes.messages.clear();
    logIn(1, QStringLiteral("hAMMER"));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("bob"));
    EXPECT_EQ(UserDefs::CurrentUserType, kService);
    const QStringList upgraded = fileLines();
    ASSERT_EQ(upgraded.size(), old.size());
    // Only the start is compared, because the rest depends on the salt.
    EXPECT_TRUE(upgraded[7].startsWith(QStringLiteral("pbkdf2-sha256$3$"))) << upgraded[7].toStdString();
    // The log-in typed hAMMER, yet the stored hash must accept Hammer, so the upgrade keeps the
    // check independent of case.
    EXPECT_TRUE(UserDefs::PasswordMatches(upgraded[7], QStringLiteral("Hammer")));
    QStringList others = upgraded;
    // With bob's line put back, the rest must equal the old file exactly; this catches a rewrite
    // that touches a name, a type or another user's password.
    others[7] = old[7];
    EXPECT_EQ(others, old) << "alice keeps her old line until she logs in";

    // From now on the hash decides; the file is not written again.
    w.LoadUserFile();
    logIn(1, QStringLiteral("Hammer"));
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("bob"));
    EXPECT_EQ(fileLines(), upgraded);
    EXPECT_TRUE(boxes.messages.empty());
}

// --- The remembered log-in ---

class RememberedLogIn : public frmConnectTest {
protected:
    // Builds the store that a session with bob remembered would leave. The user table is read just
    // long enough to make the verifier and is then reset, so the window's load has to read the
    // file itself. Slots count from 1 and list entries from 0: bob is slot 2 here and index 1 in
    // the stored settings.
    void SetUp() override {
        frmConnectTest::SetUp();
        ASSERT_TRUE(UserDefs::ReadUsersForLogin());
        RememberedLogin::Identity bob;
        ASSERT_TRUE(RememberedLogin::IdentityOfSlot(2, bob));
        UserDefs::resetUserTable();
        setStored("Remember Last User Name & Password", "1");
        setStored("CurrentUserType", kService);
        setStored("OperatorName", "bob");
        setStored("OperatorNameIndex", "1");
        // The store gets a verifier made from bob's identity, not his password, so the window can
        // only check it against the current user file.
        setStored("OperatorPassword", RememberedLogin::Verifier(bob));
    }
};

// The text in the password box is a placeholder and not bob's password. The log-in passes because
// the window still holds the remembered log-in.
TEST_F(RememberedLogIn, TheLoadPutsAPlaceholderInTheBoxThatLogsIn) {
    frmConnect& w = open();
    EXPECT_TRUE(w.chkRemember->isChecked());
    EXPECT_TRUE(w.lblWarning->isVisibleTo(&w));
    EXPECT_EQ(w.cboName->currentIndex(), 1);
    EXPECT_EQ(UserDefs::CurrentUserType, kService);
    EXPECT_TRUE(w.holdsRememberedLogin());
    EXPECT_EQ(w.txtPassword->text(), frmConnect::RememberedPlaceholder());
    w.cmdLogin->click();
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("bob"));
}

TEST_F(RememberedLogIn, AnEditOrAnotherNameDropsIt) {
    {
        frmConnect& w = open();
        w.txtPassword->end(false);
        // One character is removed and one is put in, as a user would do it. The edit itself ends
        // the hold, and the click then checks the box's text like any typed password.
        w.txtPassword->backspace();  // a user's edit
        w.txtPassword->insert(QStringLiteral("*"));
        EXPECT_FALSE(w.holdsRememberedLogin());
        w.cmdLogin->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Incorrect password - please try again"});
    }
    {
        delete window.data();
        boxes.messages.clear();
        frmConnect& w = open();
        w.cboName->showPopup();  // opening the list empties the box and unchecks the remember box
        w.cboName->hidePopup();
        EXPECT_FALSE(w.holdsRememberedLogin());
        EXPECT_EQ(w.txtPassword->text(), QString());
        EXPECT_FALSE(w.chkRemember->isChecked());
        EXPECT_FALSE(w.lblWarning->isVisibleTo(&w));
        // Putting the placeholder back by program does not restore the hold, so the same text that
        // logged in before is now refused as a password.
        w.txtPassword->setText(frmConnect::RememberedPlaceholder());
        w.cmdLogin->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Incorrect password - please try again"});
    }
}

TEST_F(RememberedLogIn, ItEndsWhenThePasswordChanges) {
    // Only bob's password differs from the standard file. The stored verifier was made with the
    // old one and no longer fits, so the load leaves the box empty but still selects his entry.
    writeUsers({{"alice", "Secret1", kEndUser}, {"bob", "Anvil", kService}, {"carol", "pw", kEndUser}});
    frmConnect& w = open();
    EXPECT_FALSE(w.holdsRememberedLogin());
    EXPECT_EQ(w.txtPassword->text(), QString());
    EXPECT_EQ(w.cboName->currentIndex(), 1) << "the remembered entry is still selected";
}

// The first block leaves by the Main Menu with the log-in held and expects the verifier unchanged.
// The second chooses another name first, so the save has nobody it may remember and stores an
// empty verifier with the new index.
TEST_F(RememberedLogIn, ItIsStoredAgainOnlyWhileHeld) {
    {
        frmConnect& w = open();
        const QString verifier = stored("OperatorPassword");
        w.lblMain->clicked();
        EXPECT_EQ(stored("OperatorPassword"), verifier) << "held: kept";
    }
    // The Main Menu saves once for each load, so the second half needs a new window.
    delete window.data();
    {
        frmConnect& w = open();
        // Keeps the remember box's own handler from running when the box is checked below, so the
        // save meets a checked box with nothing held. The blocker works until the block ends.
        const QSignalBlocker quiet(w.chkRemember);
        w.cboName->setCurrentIndex(2);
        // Sent by hand, as setCurrentIndex() alone does not count as the user's choice; this is
        // what drops the remembered log-in.
        emit w.cboName->activated(2);
        w.chkRemember->setChecked(true);
        w.lblMain->clicked();
        EXPECT_EQ(stored("OperatorPassword"), QString()) << "dropped and nobody checked: no verifier";
        EXPECT_EQ(stored("OperatorNameIndex"), QStringLiteral("2"));
    }
}

// --- Log Out ---

TEST_F(frmConnectTest, LogOutEndsTheSession) {
    frmConnect& w = open();
    logIn(1, QStringLiteral("hammer"));
    w.chkRemember->setChecked(true);
    setStored("Remember Last User Name & Password", "1");
    w.optMode[2]->click();
    // These are set directly, after the option's click, so the handler cannot change them before
    // Log Out.
    CommDef::LinkMode = 2;
    CommDef::UsbIrdaMode = true;
    CommDef::ConnectChan = 9;
    CommDef::DialString = QStringLiteral("ATDT1");
    SessionState::SettingToolLink = true;
    GetAndSaveSettings::SettingsLoaded = true;

    w.cmdLogout->click();
    EXPECT_EQ(UserDefs::LoggedInUser, QString());
    EXPECT_EQ(UserDefs::CurrentUserType, QString());
    EXPECT_EQ(CommDef::DialString, QString());
    // This text ends in a full stop, unlike the caption the window shows when it is first loaded.
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Status: No user logged in."));
    EXPECT_TRUE(w.optMode[0]->isChecked());
    EXPECT_EQ(CommDef::ConnectMode, 0);
    EXPECT_EQ(stored("ConnectMode"), QStringLiteral("0"));
    EXPECT_FALSE(w.chkRemember->isChecked());
    EXPECT_FALSE(w.lblWarning->isVisibleTo(&w));
    EXPECT_EQ(w.txtPassword->text(), QString());
    EXPECT_TRUE(SessionState::SuppressChangeNotice);
    EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded);
    // Left as they were.
    EXPECT_EQ(CommDef::LinkMode, 2);
    EXPECT_TRUE(CommDef::UsbIrdaMode);
    EXPECT_EQ(CommDef::ConnectChan, 9);
    EXPECT_TRUE(SessionState::SettingToolLink);
    // Log Out unchecks the box on the screen but leaves the stored choice alone.
    EXPECT_EQ(stored("Remember Last User Name & Password"), QStringLiteral("1"));
    EXPECT_EQ(programEnds, 0);
}

// One Log Out unloads every loaded page, the main menu among them: none keeps the session's values
// or the controls of its user type for whoever logs in next.
TEST_F(frmConnectTest, LogOutUnloadsEveryLoadedPage) {
    // Pairs a page's name with two calls: one loads it, the other gives the loaded window or null.
    // Both return QWidget so that different page classes fit in one table.
    struct Page {
        const char* name;
        std::function<QWidget*()> load;
        std::function<QWidget*()> loaded;
    };
    // The pointer argument only carries the page's type into the lambda. It is null and is never
    // dereferenced.
    const auto page = [](const char* name, auto* tag) {
        using Form = std::remove_pointer_t<decltype(tag)>;
        return Page{name, [] { return static_cast<QWidget*>(Pages::load<Form>()); },
                    [] { return static_cast<QWidget*>(Pages::loaded<Form>()); }};
    };
    const Page pages[] = {
        page("frmConfigure", (frmConfigure*)nullptr),   page("frmDatalog", (frmDatalog*)nullptr),
        page("frmSpool", (frmSpool*)nullptr),           page("frmSoftware", (frmSoftware*)nullptr),
        page("frmTrevolant", (frmTrevolant*)nullptr),   page("frmCorvasc", (frmCorvasc*)nullptr),
        page("frmModbus", (frmModbus*)nullptr),         page("frmProfibus", (frmProfibus*)nullptr),
        page("frmDevicenet", (frmDevicenet*)nullptr),   page("frmDoctor", (frmDoctor*)nullptr),
        page("frmZRT", (frmZRT*)nullptr),               page("frmTorqueProfile", (frmTorqueProfile*)nullptr),
        page("frmVeskOption", (frmVeskOption*)nullptr),
    };
    frmConnect& w = open();
    // Every page must really be loaded first; otherwise its absence after Log Out would prove
    // nothing.
    for (const Page& p : pages) ASSERT_NE(p.load(), nullptr) << p.name;
    PageOpenFlags::MenuPageOpen = true;  // the menu is loaded for most of a run
    boxes.messages.clear();

    w.cmdLogout->click();
    // Runs the deletions that the unloads left pending, before the pages are looked up.
    settle();
    for (const Page& p : pages) EXPECT_EQ(p.loaded(), nullptr) << p.name;
    EXPECT_FALSE(PageOpenFlags::AnyPageOpen() && !PageOpenFlags::ConnectPageOpen);
    EXPECT_EQ(programEnds, 0) << "page unloads during a log-out do not end the program";
    // The flag has to be down again once Log Out is done, since it marks an unload in progress.
    EXPECT_FALSE(SessionState::UnloadingPages);
    EXPECT_TRUE(window) << "nor do they unload the log-in window";
}

// --- Wizard mode ---

struct WizardCase {
    const char* name;
    const char* type;
    int clicks;
    // Answers queued for the name box, in order. With none left the box counts as cancelled.
    std::vector<const char*> answers;
    int inputBoxes;
    bool entered;
    // The count starts again at 0 each time the box has been asked, so four clicks with a wrong
    // name leave 1.
    int clicksCounted;  // SecretClicks afterwards
};

// The third click asks for a name, and only when the user type is the service type, compared
// without regard to case. The answer is trimmed and compared the same way, so "  TOLBREK " enters.
// A wrong name or a cancelled box changes neither the user nor any message.
TEST_F(frmConnectTest, TheWizardStripOpensOnlyForTheServiceType) {
    const WizardCase cases[] = {
        {"an end user's clicks are not counted", "End User", 6, {}, 0, false, 0},
        {"two clicks", "Tazmek Service", 2, {}, 0, false, 2},
        {"the third click asks", "tazmek service", 3, {"  TOLBREK "}, 1, true, 0},
        {"a wrong name restarts the count silently", "Tazmek Service", 4, {"merlin"}, 1, false, 1},
        {"a cancelled box", "Tazmek Service", 3, {}, 1, false, 0},
    };
    for (const WizardCase& c : cases) {
        SCOPED_TRACE(c.name);
        delete window.data();
        boxes.messages.clear();
        boxes.inputs.clear();
        UserDefs::LoggedInUser = QStringLiteral("bob");
        frmConnect& w = open();
        // Must follow open(), because a load without a remembered log-in sets the type to End
        // User.
        UserDefs::CurrentUserType = QLatin1String(c.type);
        for (const char* a : c.answers) boxes.inputAnswers.push_back({true, QLatin1String(a)});
        for (int i = 0; i < c.clicks; ++i) w.lblSecret->clicked();
        EXPECT_EQ(int(boxes.inputs.size()), c.inputBoxes);
        for (const auto& in : boxes.inputs) {
            EXPECT_EQ(in.prompt, QStringLiteral("Enter username"));
            EXPECT_EQ(in.title, QStringLiteral("Enter Username"));
        }
        EXPECT_EQ(w.SecretClicks(), c.clicksCounted);
        if (c.entered) {
            // Stops the test if there is no message, as the next line reads the first one.
            ASSERT_EQ(boxes.texts(), QStringList{"Welcome, O Master!"});
            EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Invoke Wizard mode!"));
            EXPECT_EQ(UserDefs::CurrentUserType, QStringLiteral("Wizard"));
            // The session takes the wizard's name as configured, not as it was typed.
            EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("tolbrek"));
        } else {
            EXPECT_TRUE(boxes.messages.empty());
            EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("bob"));
        }
        // An answer that was not used must not reach the next row's box.
        boxes.inputAnswers.clear();
    }
}

TEST_F(frmConnectTest, TheWizardNameIsASetting) {
    platform::SaveSetting(QStringLiteral("Options"), QStringLiteral("Wizard User Name"), QStringLiteral("Merlin"));
    frmConnect& w = open();
    UserDefs::CurrentUserType = kService;
    // The setting replaces the default name. The first three clicks offer tolbrek, which is now
    // wrong and resets the count silently; the next three offer merlin and enter. The user is
    // named Merlin, in the setting's spelling.
    boxes.inputAnswers = {{true, QStringLiteral("tolbrek")}, {true, QStringLiteral("merlin")}};
    for (int i = 0; i < 6; ++i) w.lblSecret->clicked();
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("Merlin"));
    EXPECT_EQ(boxes.texts(), QStringList{"Welcome, O Master!"});
}

// The status names the user and the type the session runs as: the wizard's once the wizard mode
// is on (the link's lines kept), the selected user's type after a Log In in wizard mode.
TEST_F(frmConnectTest, LogInInWizardModeSkipsThePasswordAndTakesTheUsersType) {
    frmConnect& w = open();
    // The strip reacts only to the service type, so bob has to log in before the three clicks.
    logIn(1, QStringLiteral("hammer"));
    ASSERT_EQ(w.lblStatus->text(), QStringLiteral("User: bob\r\nLog-in successful\r\nUser Type: Tazmek Service\r\n"
                                                  "Connect Mode: OFFLINE"));
    boxes.inputAnswers.push_back({true, QStringLiteral("tolbrek")});
    for (int i = 0; i < 3; ++i) w.lblSecret->clicked();
    ASSERT_EQ(UserDefs::CurrentUserType, QStringLiteral("Wizard"));
    // Only the name and the type lines change; the log-in result and the connect mode are kept
    // from bob's log-in.
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("User: tolbrek\r\nLog-in successful\r\nUser Type: Wizard\r\n"
                                                  "Connect Mode: OFFLINE"));
    boxes.messages.clear();
    // The password is wrong for alice, and the log-in still passes in wizard mode. The session
    // keeps the name tolbrek but takes alice's type.
    logIn(0, QStringLiteral("not alice's"));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("tolbrek"));
    EXPECT_EQ(UserDefs::CurrentUserType, kEndUser);
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("User: tolbrek\r\nLog-in successful\r\nUser Type: End User\r\n"
                                                  "Connect Mode: OFFLINE"));
}

// The password check is skipped only in the wizard mode entered at the strip, and only until
// Log Out: a user who bears the wizard's name (an older file may hold one) logs in as that user
// with its own password, and gives the next log-in no pass.
TEST_F(frmConnectTest, OnlyTheWizardModeSkipsThePasswordNeverTheWizardsName) {
    // The first user bears the wizard's name with a password and an ordinary type, so a check by
    // name instead of by mode would let the wrong password below through.
    writeUsers({{"Tolbrek", "own-pw", kEndUser}, {"bob", "Hammer", kService}});
    const QString refused = QStringLiteral("Incorrect password - please try again");
    frmConnect& w = open();

    logIn(0, QStringLiteral("wrong"));
    EXPECT_EQ(boxes.texts(), QStringList{refused});
    EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());

    boxes.messages.clear();
    logIn(0, QStringLiteral("OWN-PW"));
    ASSERT_TRUE(boxes.messages.empty());
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("Tolbrek"));
    EXPECT_EQ(UserDefs::CurrentUserType, kEndUser);
    // Without Log Out, the service user with a wrong password.
    logIn(1, QStringLiteral("not bob's"));
    EXPECT_EQ(boxes.texts(), QStringList{refused});
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("Tolbrek"));
    // A refused log-in leaves the earlier session in place, so the name and the type are still
    // Tolbrek's.
    EXPECT_EQ(UserDefs::CurrentUserType, kEndUser);

    // The wizard mode, entered at the strip, lasts until Log Out.
    boxes.messages.clear();
    logIn(1, QStringLiteral("Hammer"));
    boxes.inputAnswers.push_back({true, QStringLiteral("tolbrek")});
    for (int i = 0; i < 3; ++i) w.lblSecret->clicked();
    ASSERT_EQ(UserDefs::CurrentUserType, QStringLiteral("Wizard"));
    boxes.messages.clear();
    // The same wrong password that was refused above passes here, because the mode was entered at
    // the strip, and the type becomes bob's.
    logIn(1, QStringLiteral("not bob's"));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(UserDefs::CurrentUserType, kService);
    w.cmdLogout->click();
    // Log Out ended the wizard mode, so the password counts again. The refusal also leaves the
    // name and the type empty, as Log Out set them.
    logIn(1, QStringLiteral("not bob's"));
    EXPECT_EQ(boxes.texts(), QStringList{refused});
    EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
    EXPECT_TRUE(UserDefs::CurrentUserType.isEmpty());
}

// --- Edit User Details, Main Menu, help ---

TEST_F(frmConnectTest, EditUserDetailsNeedsALoggedInUser) {
    frmConnect& w = open();
    w.cmdAddNewUser->click();
    EXPECT_EQ(boxes.texts(), QStringList{"No user logged in - please log in first"});
    // The refusal comes before the dialog is made, so no modal window was there to close.
    EXPECT_EQ(modalsClosed, 0);

    logIn(1, QStringLiteral("Hammer"));
    // The file is changed while the window still lists three users, so a fourth entry afterwards
    // proves that the list was read again.
    writeUsers({{"alice", "Secret1", kEndUser}, {"bob", "Hammer", kService}, {"dave", "pw", kEndUser},
                {"erin", "pw", kEndUser}});
    // Moves the selection away from the first entry, so that its return to 0 can be seen.
    w.cboName->setCurrentIndex(2);
    w.txtPassword->setText(QStringLiteral("typed"));
    QString modalClass;
    // Has to be armed before the click: the dialog runs its own event loop, and click() does not
    // return until the dialog is closed.
    closeNextModal([&modalClass](QWidget* modal) { modalClass = QLatin1String(modal->metaObject()->className()); });
    w.cmdAddNewUser->click();
    EXPECT_EQ(modalClass, QStringLiteral("dlgAddUser"));
    // The list is read again, with its first entry selected; the password box keeps its text.
    ASSERT_EQ(w.cboName->count(), 4);
    EXPECT_EQ(w.cboName->itemText(3), QStringLiteral("erin"));
    EXPECT_EQ(w.cboName->currentIndex(), 0);
    EXPECT_EQ(w.txtPassword->text(), QStringLiteral("typed"));
}

TEST_F(frmConnectTest, MainMenuSavesOnceAndHidesTheWindow) {
    frmConnect& w = open();
    w.optMode[2]->click();
    w.lblMain->clicked();
    EXPECT_TRUE(SessionState::ConnectSettingsSaved);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored("ConnectMode"), QStringLiteral("2"));
    EXPECT_EQ(stored("Remember Last User Name & Password"), QStringLiteral("0"));

    // Shown again: as it was, not loaded again, and the save does not run again.
    w.show();
    // A second save would store 1 for this box. The 0 found below shows that the saved flag held
    // it back.
    w.chkRemember->setChecked(true);
    w.imgMainMenu->clicked();
    EXPECT_EQ(stored("Remember Last User Name & Password"), QStringLiteral("0"));
    EXPECT_TRUE(w.optMode[2]->isChecked());
}

TEST_F(frmConnectTest, ThePointerLightsTheMainMenuLink) {
    frmConnect& w = open();
    EXPECT_FALSE(w.shpHotSquare->isVisibleTo(&w));
    // Sent as a signal with a point inside the link, so the real pointer's position plays no part.
    w.lblMain->mouseMoved({1, 1});
    EXPECT_TRUE(w.shpHotSquare->isVisibleTo(&w));
    EXPECT_TRUE(w.lblMain->autoFillBackground());
    EXPECT_EQ(w.lblMain->palette().color(QPalette::Window), QColor(Qt::red));
    // A move over the window itself, away from the link, is what turns the highlight off.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 20), QPointF(300, 20), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
    EXPECT_FALSE(w.shpHotSquare->isVisibleTo(&w));
    EXPECT_FALSE(w.lblMain->autoFillBackground());
}

TEST_F(frmConnectTest, HelpOpensTheLogInPage) {
    QUrl opened;
    // Catches the address in place of a browser; returning true reports it as opened.
    platform::setBrowserHook([&opened](const QUrl& url) {
        opened = url;
        return true;
    });
    SessionState::HelpFolder = env.path();
    frmConnect& w = open();
    w.imgHelp->clicked();
    // The hook refers to a local variable, so it is removed before the test ends.
    platform::setBrowserHook({});
    EXPECT_TRUE(opened.toString().endsWith(QStringLiteral("/LoginPage.htm"))) << opened.toString().toStdString();
}

// --- Unloading and destruction ---

TEST_F(frmConnectTest, UnloadSavesAndEndsTheProgram) {
    frmConnect& w = open();
    w.optMode[2]->click();
    // The click already stored the mode. Deleting it means that a value found afterwards can only
    // come from the unload's own save.
    platform::DeleteSetting(ConnectSettings::kSection, QStringLiteral("ConnectMode"));
    Pages::unload<frmConnect>();
    EXPECT_FALSE(PageOpenFlags::ConnectPageOpen);
    EXPECT_EQ(stored("ConnectMode"), QStringLiteral("2"));
    EXPECT_EQ(programEnds, 1);
    // The unload leaves the deletion pending, so the pointer becomes null only after this.
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(frmConnectTest, DestructionSavesWithoutEndingTheProgram) {
    frmConnect& w = open();
    w.optMode[2]->click();
    platform::DeleteSetting(ConnectSettings::kSection, QStringLiteral("ConnectMode"));
    // Deletes the window directly and does not go through the unload. The choices are saved and
    // the flag is cleared in the same way, but the program's end is not asked for.
    delete &w;
    EXPECT_FALSE(PageOpenFlags::ConnectPageOpen);
    EXPECT_EQ(stored("ConnectMode"), QStringLiteral("2"));
    EXPECT_EQ(programEnds, 0);
}

TEST_F(frmConnectTest, ASecondWindowLeavesTheFlagAlone) {
    open();
    {
        // Lives only within this block, so its destructor has run when the flag is checked. The
        // flag belongs to the first window and must survive that.
        frmConnect second;
        EXPECT_TRUE(second.SecondInstance());
    }
    EXPECT_TRUE(PageOpenFlags::ConnectPageOpen);
}

TEST_F(frmConnectTest, AWindowNeverShownStoresNothing) {
    // Loads the window without showing it. The unload then has no user's choices to save, so the
    // setting stays missing, yet it still ends the program.
    window = Pages::load<frmConnect>();
    Pages::unload<frmConnect>();
    EXPECT_EQ(stored("Remember Last User Name & Password"), QStringLiteral("<missing>"));
    EXPECT_EQ(programEnds, 1);
}

}  // namespace
