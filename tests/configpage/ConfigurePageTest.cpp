// The configuration page as a window: opened from the menu, what each user type may change,
// enabling for a command, the captions, the trip-on lists and the limits tabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "app/common/CommDef.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Relays.h"
#include "app/common/UtilityFuncs.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/frmMenuPage.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TopLevelWindows.h"

namespace R = ConfigurePageRules;

namespace {

// A control's own enabled flag, whatever its frame or tab says.
bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// Session for the window tests, kept in globals that the page reads: each test sets the user, the
// loaded flag and the actuator variables first and opens the page afterwards, because the page
// takes its captions, tab states and control rules from them while it opens.
class ConfigurePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        language::SelectLanguage(1);
        ConfigControlSettings::reset();
        GetAndSaveSettings::reset();
    }
    // The menu goes first and by hand. It is held in a QPointer, which turns null when its window
    // is destroyed, so the delete does nothing in tests that never made a menu. The globals are
    // put back after the windows are gone, so no living page sees them change.
    void TearDown() override {
        delete menu.data();
        deleteTopLevelWindows();
        Pages::reset();
        GetAndSaveSettings::reset();
        ConfigControlSettings::reset();
        Relays::reset();
        language::reset();
    }

    // The user and the loaded flag are stored before the page is constructed; set afterwards they
    // would come too late for the captions and the user-type rules. The caller gets a bare
    // pointer: it deletes the page itself when it needs a second one, otherwise TearDown clears it
    // away.
    frmConfigure* openPage(const char* userType, bool settingsLoaded) {
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        UserDefs::CurrentUserType = QString::fromLatin1(userType);
        GetAndSaveSettings::SettingsLoaded = settingsLoaded;
        auto* page = new frmConfigure;
        page->show();
        return page;
    }

    MenuEnvironment session;
    MsgBoxRecorder boxes;
    QPointer<frmMenuPage> menu;
};

// The user is Commissioning on purpose. That type may change the special-valve group once settings
// are loaded, so finding fraFeterrolf disabled here shows the effect of empty memory and not of
// the user rule.
TEST_F(ConfigurePageTest, OpensFromTheMenuWithOnlyGetLoadAndTheMenuLinkUsable) {
    menu = new frmMenuPage;
    menu->show();
    UserDefs::LoggedInUser = QStringLiteral("Ann");
    UserDefs::CurrentUserType = QStringLiteral("Commissioning");
    menu->cmdConfiguration->click();

    auto* page = Pages::loaded<frmConfigure>();
    // An assertion rather than an expectation, because the lines below dereference the pointer.
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(PageOpenFlags::ConfigurePageOpen);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Tazmek ZR-KESTRIX"));
    // isEnabled() also takes the parents into account, so these controls must really be reachable
    // by the user, with no disabled frame around them.
    for (QWidget* usable : std::initializer_list<QWidget*>{page->cmdGetFromZR, page->cmdLoad, page->lblMain,
                                                           page->imgMainMenu, page->fraCPTMode, page->optCPTMode[0]})
        EXPECT_TRUE(usable->isEnabled()) << usable->objectName().toStdString();
    // Here the control's own flag is tested. With isEnabled() a disabled parent would be enough to
    // pass, and a child left enabled by itself would go unnoticed.
    for (QWidget* unusable : std::initializer_list<QWidget*>{
             page->cmdDefaults, page->cmdSendToZR, page->cmdSave, page->frmOpenOn, page->fraRelays[0],
             page->fraFeterrolf, page->fraPower, page->txtUserNotes, page->cmdUD1})
        EXPECT_FALSE(ownEnabled(unusable)) << unusable->objectName().toStdString();
    EXPECT_NE(page->cursor().shape(), Qt::WaitCursor);
    // With nothing in memory the design captions stay.
    EXPECT_EQ(page->cmdSendToZR->text(), QStringLiteral("Sen&d Settings"));
    EXPECT_EQ(page->SSTab1->currentIndex(), R::kZRLimitsTab);
    // Opening with nothing in memory must not raise a message; if one appears, its text is printed
    // with the failure.
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('\n').toStdString();

    // Back to the menu and opened again: the loaded page comes back, the menu does not stay.
    QTest::mouseClick(page->lblMain, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(page->isVisible());
    menu->cmdConfiguration->click();
    // The same pointer proves that leaving the page hides it and does not destroy it: the second
    // click on the menu shows the existing window with its contents.
    EXPECT_EQ(Pages::loaded<frmConfigure>(), page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(menu->isVisible());
}

// Runs the user-type table on real widgets in three states: freshly opened, during a command and
// after it. The settings are loaded in each case, so a disabled group can be put down to the user
// type.
TEST_F(ConfigurePageTest, EachUserTypeMayChangeItsOwnControls) {
    struct Case {
        const char* type;
        bool power;
        bool special;
        bool advanced;
    };
    const Case cases[] = {
        {"End User", false, false, false}, {"Commissioning", false, true, false}, {"Tazmek Service", true, true, true},
        {"Tazmek", false, true, true},     {"Wizard", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        frmConfigure* page = openPage(c.type, true);
        // The casts give the elements one common type; a braced list of different widget classes
        // could not be deduced with auto.
        const auto powerGroup = {static_cast<QWidget*>(page->fraPower), static_cast<QWidget*>(page->optThreePhase),
                                 static_cast<QWidget*>(page->optDirectCurrent), static_cast<QWidget*>(page->cmdUD4),
                                 static_cast<QWidget*>(page->cmdzrtud4)};
        const auto specialGroup = {static_cast<QWidget*>(page->fraFeterrolf), static_cast<QWidget*>(page->optVelan),
                                   static_cast<QWidget*>(page->hsbVelanError),
                                   static_cast<QWidget*>(page->lblVelanError)};
        for (QWidget* w : powerGroup) EXPECT_EQ(ownEnabled(w), c.power) << w->objectName().toStdString();
        for (QWidget* w : specialGroup) EXPECT_EQ(ownEnabled(w), c.special) << w->objectName().toStdString();
        // isHidden() reports the button's own state. isVisible() would also be false when the
        // button merely sits on a tab that is not in front.
        EXPECT_EQ(!page->CmdAdvanced->isHidden(), c.advanced);
        EXPECT_TRUE(ownEnabled(page->cmdSendToZR));
        EXPECT_TRUE(ownEnabled(page->cmdUD1));

        // A command disables everything but the CPT mode, for every user type, and gives it back.
        page->SetControlsEnabled(false);
        for (QWidget* w : powerGroup) EXPECT_FALSE(ownEnabled(w)) << w->objectName().toStdString();
        for (QWidget* w : specialGroup) EXPECT_FALSE(ownEnabled(w)) << w->objectName().toStdString();
        EXPECT_FALSE(ownEnabled(page->cmdGetFromZR));
        EXPECT_FALSE(ownEnabled(page->lblMain));
        EXPECT_EQ(page->cursor().shape(), Qt::WaitCursor);
        // isEnabledTo(page) asks whether anything between the option and the page disables it, so
        // a disabled frame around the CPT options would fail here.
        EXPECT_TRUE(page->optCPTMode[1]->isEnabledTo(page));
        page->SetControlsEnabled(true);
        // Giving the controls back must apply the user rule again and not simply enable
        // everything: for "End User" the power group stays disabled, for "Wizard" it returns.
        for (QWidget* w : powerGroup) EXPECT_EQ(ownEnabled(w), c.power) << w->objectName().toStdString();
        EXPECT_NE(page->cursor().shape(), Qt::WaitCursor);
        delete page;
    }
}

// Opened without settings, so the values are the design ones. The limits matter to the display
// code: a part-turn speed of 20 lies below the 25 of hsbZRTSpeed and a fault timeout of 32761
// above the 32760 of its bar, and both are refused when settings are shown.
TEST_F(ConfigurePageTest, ScrollBarsHaveTheRangesTheSettingsNeed) {
    frmConfigure* page = openPage("End User", false);
    struct Case {
        QScrollBar* bar;
        int min, max, large, small, value;
    };
    const Case cases[] = {
        {page->hsbOpenTorque, 40, 100, 5, 1, 40},    {page->hsbCloseTorque, 40, 100, 5, 1, 40},
        {page->hsbBoostInhibit, 0, 100, 5, 1, 40},   {page->hsbLevel[0], 1, 99, 5, 1, 50},
        {page->hsbLevel[7], 1, 99, 5, 1, 50},        {page->hsbClosing, 0, 100, 5, 1, 50},
        {page->hsbOpening, 0, 100, 5, 1, 50},        {page->hsbPrecision, 2, 255, 5, 1, 2},
        {page->hsbOnTime, 1, 255, 5, 1, 20},         {page->hsbOffTime, 1, 255, 5, 1, 20},
        {page->hsbZRTSpeed, 25, 105, 5, 1, 40},      {page->hsbVelanError, 0, 32767, 100, 1, 0},
        {page->hsbPSEndPosition, 0, 98, 1, 1, 90},   {page->hsbPSFaultTimeout, 0, 32760, 10, 10, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar->objectName().toStdString());
        EXPECT_EQ(c.bar->minimum(), c.min);
        EXPECT_EQ(c.bar->maximum(), c.max);
        EXPECT_EQ(c.bar->pageStep(), c.large);
        EXPECT_EQ(c.bar->singleStep(), c.small);
        EXPECT_EQ(c.bar->value(), c.value);
    }
}

// The page is opened directly here, not with the menu's button, and the menu still has to
// disappear: hiding it belongs to the page's opening. The menu is shown first, since otherwise its
// being invisible would prove nothing.
TEST_F(ConfigurePageTest, TheMenuPictureLeadsBackToTheMenu) {
    menu = new frmMenuPage;
    menu->show();
    frmConfigure* page = openPage("End User", false);
    EXPECT_FALSE(menu->isVisible());
    QTest::mouseClick(page->imgMainMenu, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(page->isVisible());
}

// The table entries are replaced by texts that no design caption uses, so a match can come only
// from the table. They stay replaced for the second page, which must ignore them because no
// settings are loaded.
TEST_F(ConfigurePageTest, CaptionsComeFromTheTextTableOnlyWithSettingsInMemory) {
    language::LangText[128] = QStringLiteral("Send them");
    language::LangText[90] = QStringLiteral("NC");
    language::LangText[92] = QStringLiteral("Remote from");
    frmConfigure* shown = openPage("End User", true);
    EXPECT_EQ(shown->cmdSendToZR->text(), QStringLiteral("Send them"));
    EXPECT_EQ(shown->optNC[7]->text(), QStringLiteral("NC"));
    EXPECT_EQ(shown->fraRemoteSource->title(), QStringLiteral("Remote from"));
    delete shown;

    frmConfigure* empty = openPage("End User", false);
    EXPECT_EQ(empty->cmdSendToZR->text(), QStringLiteral("Sen&d Settings"));
    EXPECT_EQ(empty->optNC[7]->text(), QStringLiteral("Normally Closed"));
}

// Stands outside the fixture, so it makes its own environment and resets the language itself. An
// empty entry would blank the caption of its control as soon as settings are in memory.
TEST(ConfigurePageTexts, TheLanguageFileHoldsEveryCaptionThePageReads) {
    MenuEnvironment session;
    language::SelectLanguage(1);
    for (int index : {15, 65, 67, 68, 71, 72, 74, 75, 77, 78, 81, 82, 83, 84, 85, 86, 87, 88, 90, 91, 92, 93, 94, 95,
                      99, 101, 102, 103, 108, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 123, 124,
                      127, 128, 129})
        EXPECT_FALSE(language::LangText[index].isEmpty()) << index;
    language::reset();
}

// The first pass checks the lists as the page opened them, the second after a refill. A refill
// that added to the old entries would give 62 instead of 31, and one that kept the selection would
// leave list 3 on entry 30.
TEST_F(ConfigurePageTest, TripOnListsHoldTheRemappedTextsWithEntryTwoSelected) {
    frmConfigure* page = openPage("End User", false);
    for (int pass = 0; pass < 2; ++pass) {
        for (QComboBox* list : page->cboTrigger) {
            // Stops the test on a wrong count, before the loop below asks for 31 items.
            ASSERT_EQ(list->count(), 31) << list->objectName().toStdString();
            EXPECT_EQ(list->currentIndex(), 2);
            EXPECT_FALSE(list->isEditable());
            for (int j = 0; j < 31; ++j)
                EXPECT_EQ(list->itemText(j), Relays::TriggerTexts[UtilityFuncs::RemapTripOnIndex(std::int16_t(j))]);
        }
        // Refilling after a change starts again from the same 31 entries.
        page->cboTrigger[3]->setCurrentIndex(30);
        page->FillTriggerLists();
    }
}

// Follows the tab rule through the window: part-turn with settings, then multi-turn over
// connection mode 2 without settings, where both limits tabs are disabled until the rule is
// applied as for shown settings.
TEST_F(ConfigurePageTest, PartTurnActuatorsGetTheZrtLimitsTab) {
    OptionDefs::IsZRTActuator = true;
    frmConfigure* page = openPage("Tazmek Service", true);
    EXPECT_EQ(page->SSTab1->currentIndex(), R::kZRTLimitsTab);
    EXPECT_TRUE(page->SSTab1->isTabEnabled(R::kZRTLimitsTab));
    EXPECT_FALSE(page->SSTab1->isTabEnabled(R::kZRLimitsTab));
    delete page;

    OptionDefs::IsZRTActuator = false;
    CommDef::ConnectMode = 2;
    page = openPage("Tazmek Service", false);
    EXPECT_FALSE(page->SSTab1->isTabEnabled(R::kZRLimitsTab));
    EXPECT_FALSE(page->SSTab1->isTabEnabled(R::kZRTLimitsTab));
    page->ApplyTabRule(true);  // as showing a multi-turn actuator's settings does
    EXPECT_TRUE(page->SSTab1->isTabEnabled(R::kZRLimitsTab));
    EXPECT_EQ(page->SSTab1->currentIndex(), R::kZRLimitsTab);
    // Works whatever the actuator: IsZRTActuator is still false here, and the call nevertheless
    // moves to the part-turn tab and disables the other one.
    page->ShowZRTTab();
    EXPECT_EQ(page->SSTab1->currentIndex(), R::kZRTLimitsTab);
    EXPECT_FALSE(page->SSTab1->isTabEnabled(R::kZRLimitsTab));
}

}  // namespace
