// The main menu: its log-in gate, the pages it opens, the option pop-up's captions, the hot
// images, the page unload rule and the single-copy rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <memory>

#include "app/common/CommDef.h"
#include "app/config/ConfigFile.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/options/frmProfibus.h"
#include "app/common/Language.h"
#include "app/session/MenuPageRules.h"
#include "app/common/PageOpenFlags.h"
#include "app/session/PasswordHash.h"
#include "app/session/Pages.h"
#include "app/session/ProgramEnd.h"
#include "app/session/ProgramStart.h"
#include "app/common/SessionState.h"
#include "app/session/SingleCopy.h"
#include "app/session/ConnectSettings.h"
#include "app/common/UserDefs.h"
#include "app/session/UserFile.h"
#include "app/session/frmConnect.h"
#include "app/session/frmMenuPage.h"
#include "platform/SettingsStore.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/support/TopLevelWindows.h"

namespace {

using MenuPageRules::OptionCaptions;

// --- Rules without a window ---

TEST(MenuPageRules, PointerRegionsAreTestedInOrderWithExclusiveBounds) {
    struct Case {
        int x, y, region;
    };
    // The first cases pin the edges of region 1: at y 2000, x 255 is outside and gives 0, while x
    // 256 is inside at y 1366, and x 1560 is outside again. Region 3 is returned as a region of
    // its own although the window lights no image for it.
    const Case cases[] = {
        {1000, 2000, 1}, {255, 2000, 0},   {256, 1366, 1},  {1560, 2000, 0}, {2000, 3000, 2},
        {2000, 5000, 3}, {5500, 3500, 4},  {4000, 3000, 5}, {3500, 5000, 6}, {3000, 1000, 7},
        {7000, 4000, 8}, {7000, 1000, 0},  {1200, 2400, 0},
        {1200, 2296, 0},  // between regions 1 and 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuPageRules::HotRegionAt(c.x, c.y), c.region) << c.x << "," << c.y;
}

TEST(MenuPageRules, OptionCaptionsFollowTheWholeChannelWord) {
    namespace bits = OptionTypeBits;
    // One scan result and the seven captions it must give, in the order of the pop-up's items. A
    // caption in parentheses means that the option was not found; the item can still be chosen.
    struct Case {
        std::int32_t slot3, slot5;
        std::int16_t modbusType;  // the card version on both channels, unless version5 is given
        std::array<const char*, 7> captions;
        bool zrt;
        // A negative value means that channel 5 has the same card version as channel 3, so only
        // the rows with two different versions need to give it.
        std::int16_t version5 = -1;
    };
    const Case cases[] = {
        {bits::Profibus, 0, 0,
         {"(Trevolant)", "(Corvasc)", "(Vesk Option)", "(Modbus)", "Profibus", "(Devicenet)", "(ZRT)"}, false},
        {bits::ModbusType, 0, ModbusCardVersion::Vesk,
         {"(Trevolant)", "(Corvasc)", "Vesk Option", "(Modbus)", "(Profibus)", "(Devicenet)", "(ZRT)"}, false},
        {0, bits::ModbusType, ModbusCardVersion::Second,
         {"(Trevolant)", "(Corvasc)", "(Vesk Option)", "Modbus", "(Profibus)", "(Devicenet)", "(ZRT)"}, false},
        // Datalogger and Modbus-type card on one channel: the word matches neither.
        {bits::Datalogger | bits::ModbusType, 0, ModbusCardVersion::First,
         {"(Trevolant)", "(Corvasc)", "(Vesk Option)", "(Modbus)", "(Profibus)", "(Devicenet)", "(ZRT)"}, false},
        {bits::Trevolant, bits::ZRT, 0,
         {"Trevolant", "(Corvasc)", "(Vesk Option)", "(Modbus)", "(Profibus)", "(Devicenet)", "ZRT"}, true},
        {bits::CorvascDigital, bits::DeviceNet, 0,
         {"(Trevolant)", "Corvasc", "(Vesk Option)", "(Modbus)", "(Profibus)", "Devicenet", "(ZRT)"}, false},
        // A Modbus card and a Vesk module, each by its own channel's version: both offered.
        {bits::ModbusType, bits::ModbusType, ModbusCardVersion::Second,
         {"(Trevolant)", "(Corvasc)", "Vesk Option", "Modbus", "(Profibus)", "(Devicenet)", "(ZRT)"}, false,
         ModbusCardVersion::Vesk},
        {bits::ModbusType, bits::ModbusType, ModbusCardVersion::Vesk,
         {"(Trevolant)", "(Corvasc)", "Vesk Option", "Modbus", "(Profibus)", "(Devicenet)", "(ZRT)"}, false,
         ModbusCardVersion::First},
    };
    // The Modbus type bit alone does not decide the caption, the version on the same channel does.
    // In the second row channel 3 has the bit with version Vesk, so "Vesk Option" loses its
    // parentheses and "(Modbus)" keeps them; in the third row channel 5 has the bit with version
    // Second and it is the other way round.
    for (const Case& c : cases) {
        const std::int16_t version5 = c.version5 < 0 ? c.modbusType : c.version5;
        const OptionCaptions result = MenuPageRules::CaptionsAfterScan({c.slot3, c.slot5, c.modbusType, version5});
        for (int i = 0; i < MenuPageRules::kOptionItemCount; ++i)
            EXPECT_EQ(result.captions[i], QString::fromLatin1(c.captions[i])) << c.slot3 << "/" << c.slot5 << " item " << i;
        EXPECT_EQ(result.zrtFound, c.zrt);
    }
}

// Unlike the scan rule, this one gets no version. The Modbus type bit on channel 3 is enough for
// "Modbus", and the Vesk caption is the one passed in, so both stand without parentheses for a
// single card.
TEST(MenuPageRules, TheCheckRuleIgnoresTheCardVersionAndKeepsTheVeskCaption) {
    const OptionCaptions result =
        MenuPageRules::CaptionsAfterCheck(OptionTypeBits::ModbusType, 0, QStringLiteral("Vesk Option"));
    EXPECT_EQ(result.captions[MenuPageRules::Modbus], QStringLiteral("Modbus"));
    EXPECT_EQ(result.captions[MenuPageRules::VeskOption], QStringLiteral("Vesk Option"));

    const OptionCaptions none = MenuPageRules::CaptionsNothingFound();
    for (const QString& caption : none.captions) EXPECT_TRUE(caption.startsWith('(') && caption.endsWith(')')) << caption.toStdString();
    EXPECT_EQ(none.captions[MenuPageRules::Devicenet], QStringLiteral("(Devicenet)"));
}

// --- The window ---

class MenuPageTest : public ::testing::Test {
protected:
    // The menu goes with its test, so that the next test's menu is the program's menu; so do the
    // pages and dialogs it opened.
    void TearDown() override {
        // The QPointer turns null when the window is deleted elsewhere, and deleting null does
        // nothing, so a test may end with or without a menu.
        delete menu.data();
        deleteTopLevelWindows();
        Pages::reset();
    }

    // Shows the window directly, without the start-up log-in that showAtStart tries. The pointer
    // is simply overwritten, so a test that needs a second menu deletes the first one itself.
    frmMenuPage* startMenu() {
        menu = new frmMenuPage;
        menu->show();
        return menu;
    }
    // Sets the session's user directly: no password is checked and no user file is needed. An
    // empty name, as a fresh session has, is what makes the gate refuse.
    void logIn(const QString& name = QStringLiteral("Ann"), const QString& type = QStringLiteral("End User")) {
        UserDefs::LoggedInUser = name;
        UserDefs::CurrentUserType = type;
    }
    // Gives null both for a window that does not exist and for one that is hidden. Where a test
    // must show that a page was never created, it asks Pages::loaded instead.
    static QWidget* visibleWindow(const char* objectName) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(objectName) && w->isVisible()) return w;
        return nullptr;
    }

    // The order of these members matters: the counter is initialised before the session whose hook
    // increments it, and the session before the reference to its folder.
    int programEnds = 0;
    // The program end is only counted, so a test can go on after a step that would have ended the
    // program.
    MenuEnvironment session{[this] { ++programEnds; }};
    TempEnvironment& env = session.env;
    MsgBoxRecorder boxes;
    QPointer<frmMenuPage> menu;
};

// A user file holding Ann ("End User") and, when remembered, a remembered log-in of her.
void writeUserFileWithAnn(const QString& password) {
    // Starts from an empty table so that a second call in one test replaces Ann's record instead
    // of building on what the first call left.
    UserDefs::resetUserTable();
    UserDefs::UserCount = 1;
    // Records are counted from 1, so the only user stands at index 1 with UserCount 1. The
    // password goes in as a hash, as the log-in check expects to find it.
    UserDefs::Users[1] = {QStringLiteral("#USER RECORD"), QStringLiteral("Ann"), UserDefs::HashPassword(password),
                          QStringLiteral("End User"), true, true};
    // A failed ASSERT leaves only this helper; the calling test goes on, already marked as failed.
    ASSERT_TRUE(UserDefs::WriteUserFile());
}

// Needs writeUserFileWithAnn first, because the remembered identity takes its password hash from
// record 1 of the table in memory.
void rememberAnn() {
    ConnectSettings::WindowChoices choices;
    choices.selectedMode = 0;
    choices.remember = true;
    choices.nameIndex = 0;
    choices.verifiedUser = RememberedLogin::Identity{QStringLiteral("Ann"), QStringLiteral("End User"),
                                                     UserDefs::Users[1].Password};
    UserDefs::LoggedInUser = QStringLiteral("Ann");
    UserDefs::CurrentUserType = QStringLiteral("End User");
    ConnectSettings::SaveConnectSettings(choices);
    // The session and the user table are emptied only after saving, so a log-in found afterwards
    // can come only from the stored settings and the user file.
    resetSessionState();  // a new run of the program
    UserDefs::resetUserTable();
}

TEST_F(MenuPageTest, ARememberedLogInThatStillHoldsLogsInAtStart) {
    writeUserFileWithAnn(QStringLiteral("secret"));
    rememberAnn();

    startMenu();
    EXPECT_TRUE(menu->showAtStart());
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("Ann"));
    EXPECT_EQ(Pages::loaded<frmConnect>(), nullptr);

    menu->cmdDatalogger->click();  // the gate passes at once
    EXPECT_NE(visibleWindow("frmDatalog"), nullptr);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char(10)).toStdString();
}

// The remembered identity holds the hash of "secret" while the file written afterwards holds that
// of "changed", so the stored log-in no longer matches Ann's record and nobody is logged in.
TEST_F(MenuPageTest, AFailingRememberedLogInShowsTheLogInWindowOnceARun) {
    writeUserFileWithAnn(QStringLiteral("secret"));
    rememberAnn();
    writeUserFileWithAnn(QStringLiteral("changed"));  // the password changed since
    UserDefs::resetUserTable();

    // Created without startMenu, because showAtStart itself decides here whether the menu or the
    // log-in window is shown.
    menu = new frmMenuPage;
    EXPECT_FALSE(menu->showAtStart());
    EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
    EXPECT_NE(visibleWindow("frmConnect"), nullptr);
    EXPECT_TRUE(SessionState::AutoLoginTried);

    // Unloaded by a log-out and shown again: no second attempt at start-up.
    SessionState::UnloadingPages = true;
    menu->close();
    SessionState::UnloadingPages = false;
    menu->ShowMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(SessionState::AutoLoginPending);
}

// A page button that is refused goes further than a message: the menu gives way to the log-in
// window, and the configuration page is not even created.
TEST_F(MenuPageTest, PageButtonWithNobodyLoggedInShowsTheLogInWindowInstead) {
    startMenu();
    menu->cmdConfiguration->click();

    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(boxes.messages[0].text, language::LangText[32]);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("ZR-Kestrix"));
    EXPECT_NE(visibleWindow("frmConnect"), nullptr);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(Pages::loaded<frmConfigure>(), nullptr);
    EXPECT_TRUE(menu->MenuBusy()) << "set before the gate, also when the gate refuses";
}

// The same gate text as for the buttons, but a hot image leaves the menu where it is and does not
// load the log-in window.
TEST_F(MenuPageTest, HotImageWithNobodyLoggedInOnlyTellsTheUser) {
    startMenu();
    menu->imgHot_Click(4);

    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, language::LangText[32]);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(Pages::loaded<frmConnect>(), nullptr);
    EXPECT_EQ(Pages::loaded<frmConfigure>(), nullptr);
}

TEST_F(MenuPageTest, LoggedInButtonsOpenTheirPagesWhichHideTheMenu) {
    struct Case {
        // A pointer to member rather than a button, so each row names its button without depending
        // on a particular menu object.
        QPushButton* frmMenuPage::*button;
        const char* page;
        bool* flag;
    };
    const Case cases[] = {
        {&frmMenuPage::cmdConfiguration, "frmConfigure", &PageOpenFlags::ConfigurePageOpen},
        {&frmMenuPage::cmdDatalogger, "frmDatalog", &PageOpenFlags::DatalogPageOpen},
        {&frmMenuPage::cmdMonitor, "frmSpool", &PageOpenFlags::SpoolPageOpen},
        {&frmMenuPage::cmdTorque, "frmTorqueProfile", &PageOpenFlags::TorqueProfilePageOpen},
        {&frmMenuPage::cmdSoftware, "frmSoftware", &PageOpenFlags::SoftwarePageOpen},
        {&frmMenuPage::cmdDiagnostic, "frmDoctor", &PageOpenFlags::DoctorPageOpen},
    };
    startMenu();
    logIn();
    for (const Case& c : cases) {
        // The page opened in the previous round has hidden the menu. It is shown again so that
        // finding it hidden below is the work of this round's button.
        menu->show();
        (menu->*c.button)->click();
        EXPECT_NE(visibleWindow(c.page), nullptr) << c.page;
        EXPECT_TRUE(*c.flag) << c.page;
        EXPECT_FALSE(menu->isVisible()) << c.page;
        EXPECT_TRUE(menu->MenuBusy());
    }
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('\n').toStdString();
}

// The ZRT item opens the part-turn page for the types above the end user and the wizard; an end
// user, and a type no page knows, get the configuration page instead.
TEST_F(MenuPageTest, ZrtItemOpensThePartTurnPageOnlyForTheTypesAboveTheEndUser) {
    // The type is compared exactly, including case: "end user" and "End Uses" count as unknown
    // types and lead to the configuration page, just as "End User" does.
    const struct {
        const char* type;
        bool partTurn;
    } cases[] = {
        {"End User", false},     {"", false},      {"End Uses", false}, {"end user", false},
        {"Commissioning", true}, {"Tazmek", true}, {"Tazmek Service", true}, {"Wizard", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each type gets a new menu and no pages left from the round before; otherwise a window
        // opened for one type would be found when the next is checked.
        delete menu.data();
        deleteTopLevelWindows();
        Pages::reset();
        startMenu();
        logIn(QStringLiteral("Ann"), QString::fromLatin1(c.type));
        // Triggering the action runs its handler without opening the pop-up. No scan has taken
        // place, so the page choice here depends on the user type and not on a card being found.
        menu->mnZRT->trigger();
        EXPECT_EQ(visibleWindow("frmZRT") != nullptr, c.partTurn);
        EXPECT_EQ(visibleWindow("frmConfigure") != nullptr, !c.partTurn);
    }
}

TEST_F(MenuPageTest, OfflineControlOptionsWithoutAFileShowsEveryOptionInParentheses) {
    startMenu();
    logIn();
    // Link mode 0 is the offline case: the list is then filled from the configuration file if
    // there is one, and with no file path set every option counts as not found.
    CommDef::LinkMode = 0;
    menu->cmdOptions->click();

    const QList<QAction*> items = {menu->mnTrevolant, menu->mnCorvasc, menu->mnVeskOption, menu->mnModbus,
                                   menu->mnProfibus, menu->mnDevicenet, menu->mnZRT};
    const QStringList expected = {"(Trevolant)", "(Corvasc)", "(Vesk Option)", "(Modbus)",
                                  "(Profibus)",  "(Devicenet)", "(ZRT)"};
    for (int i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->text(), expected[i]);
    EXPECT_FALSE(menu->MenuBusy());
    // The click has already returned while the pop-up is still showing, so opening it does not
    // block. The test has to hide it itself before going on.
    EXPECT_TRUE(menu->mnOptions->isVisible());
    menu->mnOptions->hide();

    // A page whose card was not found still opens; the menu hides itself.
    menu->mnProfibus->trigger();
    EXPECT_NE(visibleWindow("frmProfibus"), nullptr);
    EXPECT_TRUE(PageOpenFlags::ProfibusPageOpen);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(MenuPageTest, OfflineControlOptionsTakesTheCaptionsFromTheConfigurationFile) {
    // A file written with settings read with the Vesk card on channel 3.
    OptionDefs::Settings.FoundSlot3Types = OptionTypeBits::ModbusType;
    OptionDefs::Settings.ModbusSettingsType = ModbusCardVersion::Vesk;
    const QString path = env.filePath(QStringLiteral("vesk.ucf"));
    ASSERT_TRUE(ConfigFile::SaveConfigFile(path));
    // Clears the settings that were just saved, so the captions checked below can come only from
    // reading the file again.
    OptionDefs::reset();

    startMenu();
    logIn();
    // The path held in the session is what tells the menu which file to read; the click asks the
    // user nothing.
    SessionState::ConfigFilePath = path;
    menu->cmdOptions->click();
    // The file holds the Modbus type bit for channel 3 together with version Vesk, so the version
    // picks "Vesk Option" and leaves "(Modbus)" in parentheses, by the same rule as after a scan.
    EXPECT_EQ(menu->mnVeskOption->text(), QStringLiteral("Vesk Option"));
    EXPECT_EQ(menu->mnModbus->text(), QStringLiteral("(Modbus)"));
    EXPECT_EQ(menu->mnProfibus->text(), QStringLiteral("(Profibus)"));
    menu->mnOptions->hide();
}

// A configuration file that cannot be read: its load says so, and the list takes nothing from
// it (nor from an earlier file) and marks no configuration as held.
TEST_F(MenuPageTest, OfflineControlOptionsWithAnUnreadableFileShowsNothingFound) {
    OptionDefs::Settings.ModbusSettingsType = ModbusCardVersion::Vesk;  // left by an earlier file
    startMenu();
    logIn();
    // No file of this name was written in the test's folder, so the load fails. The failure is
    // told in exactly one message, and the pop-up still opens with its captions.
    SessionState::ConfigFilePath = env.filePath(QStringLiteral("gone.ucf"));
    menu->cmdOptions->click();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("Failed to load Config File ")));
    EXPECT_EQ(menu->mnVeskOption->text(), QStringLiteral("(Vesk Option)"));
    EXPECT_EQ(menu->mnModbus->text(), QStringLiteral("(Modbus)"));
    EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded);
    EXPECT_FALSE(OptionDefs::IsZRTActuator);
    menu->mnOptions->hide();
}

TEST_F(MenuPageTest, HotImageFiveDoesNothingWhileTheMenuIsBusy) {
    startMenu();
    logIn();
    menu->cmdDatalogger->click();  // a page opened: the menu stays busy
    menu->ShowMenu();
    // Showing the menu again does not clear the busy state. This is asserted because the checks
    // below would mean nothing if the menu were idle.
    ASSERT_TRUE(menu->MenuBusy());
    // Image 5 stands for the control options pop-up. While the menu is busy the click is dropped
    // without a message, although a user is logged in.
    menu->imgHot_Click(5);
    EXPECT_FALSE(menu->mnOptions->isVisible());
    EXPECT_TRUE(boxes.messages.empty());
}

// Calls the movement handlers directly, with positions in twips from the corner of the picture.
// Image 8 is lit in every state, so each expected list ends with 8 and at most one other image
// stands before it.
TEST_F(MenuPageTest, PointerMovementLightsOneHotImage) {
    startMenu();
    const auto lit = [this] {
        QList<int> on;
        for (int i = 1; i <= 8; ++i)
            if (menu->imgHot[i]->isVisible()) on << i;
        return on;
    };
    menu->imgZO2Whole_MouseMove(1000, 2000);
    EXPECT_EQ(lit(), (QList<int>{1, 8}));
    menu->imgZO2Whole_MouseMove(2000, 5000);  // region 3 lights nothing
    EXPECT_EQ(lit(), (QList<int>{8}));
    menu->imgZO2Whole_MouseMove(4000, 3000);
    EXPECT_EQ(lit(), (QList<int>{5, 8}));
    // The handler of image 5 takes only the distance from that image's own left edge, not a
    // position in the picture. At 2500 it puts image 5 out and lights image 4.
    menu->imgHot5_MouseMove(2500);  // over the right part of image 5: image 4 lies there
    EXPECT_EQ(lit(), (QList<int>{4, 8}));
    menu->HideHotImages();
    EXPECT_EQ(lit(), (QList<int>{8}));
}

// The same close has two outcomes, chosen by UnloadingPages. The page's flag is cleared in the
// log-out case as well, so the page can be loaded afresh afterwards.
TEST_F(MenuPageTest, ClosingAPageEndsTheProgramUnlessALogOutIsUnloadingIt) {
    auto* page = Pages::load<frmDatalog>();
    ASSERT_TRUE(PageOpenFlags::DatalogPageOpen);
    SessionState::UnloadingPages = true;
    page->close();
    EXPECT_FALSE(PageOpenFlags::DatalogPageOpen);
    EXPECT_EQ(programEnds, 0);
    // The closed page is deleted through a posted event. The test runs no event loop, so the
    // pending deletion is delivered by hand before the page is looked up.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Pages::loaded<frmDatalog>(), nullptr);

    SessionState::UnloadingPages = false;
    // The first page object is gone, so this loads a new one, and closing it outside a log-out
    // counts as one program end.
    Pages::load<frmDatalog>()->close();
    EXPECT_EQ(programEnds, 1);
}

// The object created first owns the open flag. Destroying the second leaves the flag set, and only
// the end of the first clears it; if both cleared it, the page would count as closed while one was
// still there.
TEST_F(MenuPageTest, ASecondPageObjectLeavesTheFlagToTheFirst) {
    auto first = std::make_unique<frmDatalog>();
    auto second = std::make_unique<frmDatalog>();
    EXPECT_FALSE(first->SecondInstance());
    EXPECT_TRUE(second->SecondInstance());
    second.reset();
    EXPECT_TRUE(PageOpenFlags::DatalogPageOpen);
    first.reset();
    EXPECT_FALSE(PageOpenFlags::DatalogPageOpen);
}

TEST_F(MenuPageTest, ClosingTheMenuEndsTheProgramButALogOutOnlyUnloadsIt) {
    startMenu();
    SessionState::UnloadingPages = true;
    menu->close();
    EXPECT_FALSE(PageOpenFlags::MenuPageOpen);
    EXPECT_EQ(programEnds, 0);
    SessionState::UnloadingPages = false;

    // Shown again, it loads again; its flag stays clear, as the creation step does not run again.
    menu->ShowMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(PageOpenFlags::MenuPageOpen);

    // The open flag is still clear at this point, so ending the program depends on UnloadingPages
    // and not on that flag.
    menu->close();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(MenuPageTest, ASecondCopyTellsTheUserAndEnds) {
    // The first copy: the program itself, with the same settings folder and so the same lock.
    const QString config = env.filePath(QStringLiteral("config"));
    // Both copies must come to the same lock path. This process gets it from the settings file set
    // here, the started program from XDG_CONFIG_HOME, which points to the same folder.
    platform::setSettingsFile(config + QStringLiteral("/ZR Kestrix/ZR Kestrix.ini"));
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the started program run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(ZR_PROGRAM_FOLDER "/ZRKESTRIX"), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // A loose bound: the sanitizer build of the program starts slowly on a busy machine.
    for (int i = 0; i < 600 && !QFile::exists(SingleCopy::LockPath()); ++i) QThread::msleep(50);
    // The loop above gives up after 600 waits of 50 ms, about 30 seconds. Without the lock the
    // copy started next would take itself for the first, so the test stops here.
    ASSERT_TRUE(QFile::exists(SingleCopy::LockPath()));

    // A menu object is returned even when the start is refused, but it is not shown. The end of
    // the program is seen twice, by the counting hook and by ProgramEnd itself.
    frmMenuPage* second = StartProgram();
    EXPECT_FALSE(second->isVisible());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("ZRKESTRIX is already running, only one instance is allowed"));
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Tazmek ZRKESTRIX"));
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(ProgramEnd::Ended());

    // The first copy would run on by itself, so it is killed, and waited for so that it no longer
    // uses the temporary folder when the session ends. If an assertion above fails, the QProcess
    // destructor kills it instead.
    first.kill();
    first.waitForFinished(5000);
}

}  // namespace
