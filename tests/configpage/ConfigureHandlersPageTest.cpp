// The configuration page's control handlers on the page: the modified notice once per fill, the
// captions, shapes and visibility that follow the values (also when the page fills itself), the
// two questions, the partial-stroke ranges, turns and degrees, and the links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/SessionState.h"
#include "app/pages/configuration/ConfigureCaptions.h"
#include "app/pages/configuration/ConfigurePageRules.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/session/Pages.h"
#include "platform/Beep.h"
#include "platform/Browser.h"
#include "platform/Twips.h"
#include "tests/configpage/ConfigurePageFixture.h"
#include "tests/support/QtPrinters.h"

namespace C = ConfigControlSettings;
namespace Cap = ConfigureCaptions;
using platform::MsgResult;

namespace {

// notices() recognises the reminder by this exact text, so the thermostat question and the ESD
// information box, which go into the same message list, are not counted as reminders.
const QString kSaveReminder =
    QStringLiteral("You have modified the settings. Remember to save your work before leaving this screen!");

// Each test writes the global settings first and then opens the page, which fills its controls
// from them. The test then works the controls and reads back captions, geometry, visibility and
// the recorded boxes. The hooks turn beeps and opened links into data, and a test that needs other
// settings changes them before openPage() or fills the page again with showSettingsQuietly().
class ConfigureHandlersPageTest : public ConfigurePageFixture {
protected:
    // The base set-up runs first, and the plain configuration is then written over whatever it
    // left. The locale is fixed because captions such as "0.75 s" and "33.3 %" are compared as
    // text, and a decimal comma would break them.
    void SetUp() override {
        ConfigurePageFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        platform::setBeepHook([this] { ++beeps; });
        platform::setBrowserHook([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        // A plain configuration: every relay trips at its level, interrupter off, partial stroke
        // disabled, no thermostat bypass, N/O ESD contact.
        C::SettingsVersion = 4;
        C::CLTor = 60;
        C::OPTor = 70;
        // 4 is list entry 2 doubled, the trip at a level, so all eight level bars are visible when
        // the page opens. A relay with another entry would start with its bar hidden.
        C::AFUNDat.fill(2 * 2);
        C::RelPos.fill(25);
        // One count lasts a quarter second times the prescale: 2 gives 0.5 s, so 20 counts on and
        // 20 off are 10 s each, which is 50 % of the rated speed.
        C::InPreScale = 2;
        C::InOnTime = 20;
        C::InOffTime = 20;
        C::InClosePos = 30;
        C::InOpenPos = 80;
        C::PSEndPosition = 90;
        C::PSTimeout = 300;
    }
    // The hooks hold a pointer to this fixture and the default locale belongs to the whole
    // process, so both are undone here. Otherwise a later beep or link would call into a destroyed
    // object. The base is taken down last, the reverse of SetUp.
    void TearDown() override {
        platform::setBeepHook({});
        platform::setBrowserHook({});
        QLocale::setDefault(QLocale::system());
        ConfigurePageFixture::TearDown();
    }

    // The notices given so far: a notice waits until the control's own event has been handled.
    int notices() const {
        // Although const, this runs the event loop, so it delivers a reminder that is still
        // waiting. The result is the total since the test began, not since the last call: a second
        // reminder makes it 2. A test that reads boxes.messages directly has to process the events
        // itself.
        QApplication::processEvents();
        int n = 0;
        for (const auto& m : boxes.messages)
            if (m.text == kSaveReminder) ++n;
        return n;
    }
    // Left and width come from the design table, while top and height are the computed ones. They
    // are rounded to whole twips before the conversion to pixels, so the result can be compared
    // exactly with a widget's geometry().
    static QRect barPixels(int bar, const Cap::BarTwips& twips) {
        const Cap::DiagramBar& b = Cap::kDiagramBars[bar];
        return platform::TwipsRect(b.left, qRound(twips.top), b.width, qRound(twips.height));
    }
    // The bar at its design top and height. Bars 0 and 3 are passed to strokeBars in this form, as
    // the references from which the closing and opening bars are worked out.
    static Cap::BarTwips fullBar(int bar) {
        return {float(Cap::kDiagramBars[bar].top), float(Cap::kDiagramBars[bar].height)};
    }

    // A DIZ500 part-turn actuator with a quarter turn of travel.
    static void usePartTurnActuator() {
        // This has to run before openPage(), because the fill decides from these values whether to
        // show degrees. The travel is 1057 counts above the base 0x1A0000; at 4228 counts a turn
        // that is 0.25 turn, or 90 degrees.
        OptionDefs::IsZRTActuator = true;
        OptionDefs::Settings.ZRTType = 2;
        OptionDefs::Settings.ZRTSpeed = 60;
        GetAndSaveSettings::TurnsCount = 0x1A0000 + 1057;
    }

    int beeps = 0;
    std::vector<QUrl> opened;
};

// The status label decides whether a change warns: the first change writes the alert text there
// and later ones find it and stay silent. Any writer that replaces that text makes the next change
// warn again.
TEST_F(ConfigureHandlersPageTest, TheFirstChangeAfterAFillWarnsOnceUntilANewAlert) {
    frmConfigure* page = openPage();
    ASSERT_TRUE(boxes.messages.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(beeps, 0);

    // The page was filled with 25, so 40 is a real change. A scroll bar set to the value it
    // already has emits no signal, and nothing would be tested.
    page->hsbLevel[0]->setValue(40);
    EXPECT_TRUE(boxes.messages.empty()) << "not from inside the bar's own change";
    QApplication::processEvents();
    ASSERT_EQ(boxes.messages.size(), 1u);
    const platform::MsgBoxRequest& box = boxes.messages[0];
    EXPECT_EQ(box.text, kSaveReminder);
    EXPECT_EQ(box.title, QStringLiteral("ZR-Kestrix"));
    EXPECT_EQ(box.icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(page->lblAlert->text(), language::LangText[316]);
    EXPECT_EQ(page->lblLevel[0]->text(), QStringLiteral("40%"));

    // Further changes of any kind stay silent.
    page->hsbCloseTorque->setValue(70);
    page->optRemoteSource[2]->click();
    page->chkSafeMode->click();
    EXPECT_EQ(notices(), 1);
    EXPECT_EQ(beeps, 1);

    // Another status text (as a save writes) arms the notice again.
    page->lblAlert->setText(QStringLiteral("Settings saved"));
    // The label now holds something other than the alert, so this one change brings the total to
    // two reminders and two beeps.
    page->hsbBoostInhibit->setValue(55);
    EXPECT_EQ(notices(), 2);
    EXPECT_EQ(beeps, 2);
}

// Three separate conditions silence the notice: disabled controls, RestoringCurrentView, and a
// fill by the page itself. Each is tried alone and lifted again, so one cannot hide the failure of
// another.
TEST_F(ConfigureHandlersPageTest, NoNoticeWhileBusyFillingOrRestoring) {
    frmConfigure* page = openPage();

    // Busy (or the defaults on view): the relay frame is disabled.
    page->SetControlsEnabled(false);
    page->hsbLevel[1]->setValue(60);
    page->SetControlsEnabled(true);
    EXPECT_EQ(notices(), 0);

    page->RestoringCurrentView = true;
    // The bar already stands at 60 from the step before, even though that change was silent. It
    // has to be 61 here, or no signal would come and the flag would not be tested.
    page->hsbLevel[1]->setValue(61);
    page->RestoringCurrentView = false;
    EXPECT_EQ(notices(), 0);

    // A fill by the page itself: the captions follow the new values, nothing is said.
    C::InOnTime = 1;
    C::InOffTime = 2;
    C::CLTor = 100;
    C::CtrlConfig = 1 << 5 | 1 << 6;  // N/C ESD contact, thermostat bypass
    showSettingsQuietly(page);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(page->lblAlert->text().isEmpty());
    EXPECT_EQ(page->lblOnTime->text(), QStringLiteral("0.5 s"));
    EXPECT_EQ(page->lblPercentRated->text(), QStringLiteral("33.3 %"));
    EXPECT_EQ(page->lblCloseT->text(), language::LangText[185]);
    EXPECT_TRUE(page->chkTB->isChecked());
    EXPECT_TRUE(page->optNCESD->isChecked());

    // Controls without a handler never warn.
    page->chkSlowMode->click();
    page->optCPTMode[1]->click();
    page->cbType->setCurrentIndex(3);
    page->optBoostMode[1]->click();
    EXPECT_EQ(notices(), 0);
}

TEST_F(ConfigureHandlersPageTest, ScrollBarCaptions) {
    // Not the design values, so that showing them rewrites the time and speed captions.
    C::InPreScale = 3;
    C::InOnTime = 10;
    frmConfigure* page = openPage();
    // 100 is the special case that shows the language text; 45 afterwards proves that the caption
    // goes back to a plain percentage.
    page->hsbOpenTorque->setValue(100);
    EXPECT_EQ(page->lblOpenT->text(), language::LangText[185]);
    page->hsbOpenTorque->setValue(45);
    EXPECT_EQ(page->lblOpenT->text(), QStringLiteral("45%"));
    page->hsbVelanError->setValue(1234);
    EXPECT_EQ(page->lblVelanError->text(), QStringLiteral("1234"));
    page->hsbZRTSpeed->setValue(90);
    EXPECT_EQ(page->lblZRTSpeed->text(), QStringLiteral("90%"));

    // Prescale 3 gives 3 x 0.25 = 0.75 s a count. The range runs from 1 to 255 counts, so up to
    // 191.25 s; 10 counts are 7.5 s, and 10 of 10 + 20 counts are 33.3 %.
    EXPECT_EQ(page->lblPrecision->text(), QStringLiteral("0.75 s"));
    EXPECT_EQ(page->lblOnTimeRange->text(), QStringLiteral("On Time (0.75 to 191.25 s)"));
    EXPECT_EQ(page->lblOnTime->text(), QStringLiteral("7.5 s"));
    EXPECT_EQ(page->lblPercentRated->text(), QStringLiteral("33.3 %"));

    // Prescale 2, on 20, off 20; then the prescale and the counts move.
    page->hsbPrecision->setValue(2);
    page->hsbOnTime->setValue(20);
    EXPECT_EQ(page->lblPrecision->text(), QStringLiteral("0.5 s"));
    EXPECT_EQ(page->lblOnTime->text(), QStringLiteral("10 s"));
    EXPECT_EQ(page->lblOffTime->text(), QStringLiteral("10 s"));
    EXPECT_EQ(page->lblOnTimeRange->text(), QStringLiteral("On Time (0.5 to 127.5 s)"));
    EXPECT_EQ(page->lblPercentRated->text(), QStringLiteral("50 %"));
    EXPECT_EQ(page->lblStroke[2]->text(), QStringLiteral("Opening - 50% Rated Speed"));
    EXPECT_EQ(page->lblStroke[3]->text(), QStringLiteral("Closing - 50% Rated Speed"));
    // The largest prescale gives 255 x 0.25 = 63.75 s a count, so 255 counts reach 16256.25 s and
    // 20 counts last 1275 s. The percentage stays at 50 because the prescale cancels out of on /
    // (on + off).
    page->hsbPrecision->setValue(255);
    EXPECT_EQ(page->lblPrecision->text(), QStringLiteral("63.75 s"));
    EXPECT_EQ(page->lblOffTimeRange->text(), QStringLiteral("Off Time (63.75 to 16256.25 s)"));
    EXPECT_EQ(page->lblOnTime->text(), QStringLiteral("1275 s"));
    EXPECT_EQ(page->lblPercentRated->text(), QStringLiteral("50 %"));
    page->hsbOnTime->setValue(1);
    page->hsbOffTime->setValue(2);
    EXPECT_EQ(page->lblOnTime->text(), QStringLiteral("63.75 s"));
    EXPECT_EQ(page->lblOffTime->text(), QStringLiteral("127.5 s"));
    EXPECT_EQ(page->lblPercentRated->text(), QStringLiteral("33.3 %"));
    EXPECT_EQ(page->lblStroke[3]->text(), QStringLiteral("Closing - 33.3% Rated Speed"));
}

TEST_F(ConfigureHandlersPageTest, StartModeRedrawsCaptionsAndBarsWithTheValuesKept) {
    frmConfigure* page = openPage();  // start close / stop open, closing 30, opening 80
    ASSERT_TRUE(page->optStartMode[0]->isChecked());
    EXPECT_EQ(page->lblClosePos->text(), QStringLiteral("30 %"));
    EXPECT_EQ(page->lblOpenPos->text(), QStringLiteral("80 %"));
    EXPECT_EQ(page->lblClosePosition->text(), QStringLiteral("Start Closing Position"));
    // The expected bars come from the same strokeBars function, so this checks that the page
    // passes the right mode and values and places its shapes accordingly. The arithmetic itself is
    // not tested here.
    Cap::StrokeBars bars =
        Cap::strokeBars(Cap::StartMode::StartCloseStopOpen, 30, 80, fullBar(0), fullBar(3));
    EXPECT_EQ(page->shpPosit[1]->geometry(), barPixels(1, bars.closing));
    EXPECT_EQ(page->shpPosit[2]->geometry(), barPixels(2, bars.opening));

    page->hsbClosing->setValue(0);
    page->hsbOpening->setValue(100);
    EXPECT_EQ(page->lblClosePos->text(), QStringLiteral("Off"));
    EXPECT_EQ(page->lblOpenPos->text(), QStringLiteral("Open"));
    EXPECT_EQ(notices(), 1);

    // The same numbers change meaning with the mode. A start position at the end of travel means
    // the stroke is off, while a stop position there means the end itself. So closing 0 turns from
    // "Off" into "Closed", and opening 100 from "Open" into "Off".
    page->optStartMode[1]->click();
    EXPECT_EQ(page->hsbClosing->value(), 0);
    EXPECT_EQ(page->hsbOpening->value(), 100);
    EXPECT_EQ(page->lblClosePos->text(), QStringLiteral("Closed"));
    EXPECT_EQ(page->lblOpenPos->text(), QStringLiteral("Off"));
    EXPECT_EQ(page->lblClosePosition->text(), QStringLiteral("Stop Closing Position"));
    EXPECT_EQ(page->lblOpenPosition->text(), QStringLiteral("Start Opening Position"));
    bars = Cap::strokeBars(Cap::StartMode::StartOpenStopClose, 0, 100, fullBar(0), fullBar(3));
    EXPECT_EQ(page->shpPosit[1]->geometry(), barPixels(1, bars.closing));
    EXPECT_EQ(page->shpPosit[2]->geometry(), barPixels(2, bars.opening));
    // Closing that stops at 0 runs to the end of travel, so its bar begins level with bar 0. This
    // compares two drawn shapes and does not depend on the strokeBars result.
    EXPECT_EQ(page->shpPosit[1]->geometry().top(), page->shpPosit[0]->geometry().top());

    page->hsbClosing->setValue(37);
    EXPECT_EQ(page->lblClosePos->text(), QStringLiteral("37 %"));
    EXPECT_FALSE(page->shpPosit[1]->isHidden());
    EXPECT_FALSE(page->shpPosit[2]->isHidden());
}

TEST_F(ConfigureHandlersPageTest, PartialStrokeStartOptionsSetTheEndRangeAndTheTimeoutSettles) {
    frmConfigure* page = openPage();  // disabled: the design range 0..98
    ASSERT_TRUE(page->optPSDisabled->isChecked());
    QScrollBar* end = page->hsbPSEndPosition;
    // 1 lies below the least end position for a start at CLOSED, so the click has to raise the
    // value to 3 as well as set the range. Later 100 is used in the same way above the 97 allowed
    // for a start at OPEN.
    end->setValue(1);
    page->optPSStartClosed->click();
    EXPECT_EQ(end->value(), 3);
    EXPECT_EQ(end->minimum(), 3);
    EXPECT_EQ(end->maximum(), 100);
    EXPECT_EQ(page->lblPSEndPosition->text(), QStringLiteral("3"));
    end->setValue(1);
    EXPECT_EQ(end->value(), 3);

    end->setValue(100);
    page->optPSStartOpen->click();
    EXPECT_EQ(end->value(), 97);
    EXPECT_EQ(end->minimum(), 0);
    EXPECT_EQ(end->maximum(), 97);
    end->setValue(98);
    EXPECT_EQ(end->value(), 97);

    // Disabling keeps the range the last start option gave.
    page->optPSDisabled->click();
    EXPECT_EQ(end->maximum(), 97);

    // A dragged value settles on the nearest ten, and a half goes to the even ten: 15 is 1.5 tens
    // and becomes 20, 25 is 2.5 tens and also becomes 20, 35 becomes 40, and 1234 becomes 1230.
    // The bar already holds the settled value when setValue returns.
    for (const auto& [dragged, settled] : {std::pair{15, 20}, {25, 20}, {35, 40}, {0, 0}, {1234, 1230}}) {
        page->hsbPSFaultTimeout->setValue(dragged);
        EXPECT_EQ(page->hsbPSFaultTimeout->value(), settled) << dragged;
        EXPECT_EQ(page->lblPSFaultTimeout->text(), QString::number(settled)) << dragged;
    }
    EXPECT_EQ(notices(), 1);
}

TEST_F(ConfigureHandlersPageTest, ShowingAStartOptionSetsTheRangeWithoutHelp) {
    C::SpecialConfig = 0x01;           // partial stroke on
    // The high bit selects the start at OPEN and the low bits keep the timeout of 300. Without the
    // bit, as in the second fill below, the start is at CLOSED.
    C::PSTimeout = 0x8000 | 300;       // starting at OPEN
    C::PSEndPosition = 98;
    frmConfigure* page = openPage();
    EXPECT_TRUE(page->optPSStartOpen->isChecked());
    // The stored 98 is one above the limit for a start at OPEN, so the fill itself brings it to
    // 97. That correction moves the bar, yet it must not count as a change by the user.
    EXPECT_EQ(page->hsbPSEndPosition->value(), 97);
    EXPECT_EQ(page->hsbPSEndPosition->maximum(), 97);
    EXPECT_TRUE(page->lblAlert->text().isEmpty());

    // Shown again starting at CLOSED with end position 1: the option's handler gives 3..100.
    C::PSTimeout = 300;
    C::PSEndPosition = 1;
    showSettingsQuietly(page);
    EXPECT_TRUE(page->optPSStartClosed->isChecked());
    EXPECT_EQ(page->hsbPSEndPosition->minimum(), 3);
    EXPECT_EQ(page->hsbPSEndPosition->maximum(), 100);
    EXPECT_EQ(page->hsbPSEndPosition->value(), 3);
    EXPECT_TRUE(page->lblAlert->text().isEmpty());
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('\n').toStdString();
}

TEST_F(ConfigureHandlersPageTest, ThermostatBypassAsksAndCancelUnticks) {
    frmConfigure* page = openPage();
    // The answer has to be queued before the click, because the question is asked while the click
    // is still being handled. That is also why the box can be checked without processing events
    // first.
    boxes.answers.push_back(MsgResult::Cancel);
    page->chkTB->click();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Hazardous area certification!"));
    EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::None);
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("Warning: Selecting this option requires hardwired")));
    EXPECT_FALSE(page->chkTB->isChecked());
    EXPECT_EQ(notices(), 0);
    EXPECT_TRUE(page->lblAlert->text().isEmpty());

    // OK keeps the tick and gives the notice; unticking asks nothing.
    page->chkTB->click();
    QApplication::processEvents();
    EXPECT_TRUE(page->chkTB->isChecked());
    // The three boxes are the cancelled question, the second question and the reminder. The
    // reminder comes only now, since the cancelled tick left the setting as it was.
    EXPECT_EQ(boxes.messages.size(), 3u);
    EXPECT_EQ(notices(), 1);
    page->lblAlert->clear();
    page->chkTB->click();
    EXPECT_FALSE(page->chkTB->isChecked());
    EXPECT_EQ(boxes.messages.size(), 3u);
    EXPECT_TRUE(page->lblAlert->text().isEmpty());
}

TEST_F(ConfigureHandlersPageTest, NormallyClosedEsdContactInformsThenWarns) {
    frmConfigure* page = openPage();
    page->optNCESD->click();
    QApplication::processEvents();
    // The order is part of the test: the information box appears during the click, while the
    // reminder waits for the event loop and so comes second.
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].text, language::LangText[302]);
    EXPECT_EQ(boxes.messages[0].title, language::LangText[303]);
    EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(boxes.messages[1].text, kSaveReminder);

    // Back to N/O and again to N/C while the current view is restored: nothing is shown.
    page->optNOESD->click();
    page->lblAlert->clear();
    page->RestoringCurrentView = true;
    page->optNCESD->click();
    page->RestoringCurrentView = false;
    EXPECT_EQ(boxes.messages.size(), 2u);
}

TEST_F(ConfigureHandlersPageTest, TripOnIndexTwoShowsOnlyThatRelaysLevel) {
    frmConfigure* page = openPage();
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(page->hsbLevel[k]->isHidden()) << k;
    // Entry 7 does not trip at a level, so the bar and caption of relay 5 have nothing to set and
    // disappear. The loop covers all eight relays, to catch a handler that acts on the wrong
    // index.
    page->cboTrigger[5]->setCurrentIndex(7);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(page->hsbLevel[k]->isHidden(), k == 5) << k;
        EXPECT_EQ(page->lblLevel[k]->isHidden(), k == 5) << k;
    }
    // No selection at all, index -1, counts as not tripping at a level, so the bar stays hidden
    // until entry 2 is chosen.
    page->cboTrigger[5]->setCurrentIndex(-1);
    EXPECT_TRUE(page->hsbLevel[5]->isHidden());
    page->cboTrigger[5]->setCurrentIndex(2);
    EXPECT_FALSE(page->hsbLevel[5]->isHidden());
    EXPECT_FALSE(page->lblLevel[5]->isHidden());
    EXPECT_EQ(notices(), 1);

    // A fill hides the bars of the relays that do not trip at a level.
    C::AFUNDat[1] = 2 * 9;
    showSettingsQuietly(page);
    EXPECT_TRUE(page->hsbLevel[1]->isHidden());
    EXPECT_FALSE(page->hsbLevel[0]->isHidden());
}

TEST_F(ConfigureHandlersPageTest, LeavingATripOnListChecksItsEntry) {
    frmConfigure* page = openPage();
    page->activateWindow();
    // Qt sends focus events only within the active window. If the page never became active, moving
    // the focus below would not reach the list's leave check, so the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    page->cboTrigger[2]->setFocus(Qt::TabFocusReason);
    // Entry 7 chosen while the list reported nothing (as a list typed into would): leaving the
    // list hides the level bar and warns.
    page->cboTrigger[2]->blockSignals(true);
    page->cboTrigger[2]->setCurrentIndex(7);
    page->cboTrigger[2]->blockSignals(false);
    // This confirms that the blocked signal really left the page unaware of entry 7. The hiding
    // seen further down can then only come from the focus leaving the list.
    ASSERT_FALSE(page->hsbLevel[2]->isHidden());
    page->optNC[2]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(page->hsbLevel[2]->isHidden());
    EXPECT_EQ(notices(), 1);
}

TEST_F(ConfigureHandlersPageTest, TurnsAndDegreesConvertBothBoxes) {
    usePartTurnActuator();
    frmConfigure* page = openPage();  // a quarter turn, shown in degrees; no position read yet
    ASSERT_EQ(page->txtZRTTurns->text(), QStringLiteral("90.000"));
    page->OptTurns->click();
    EXPECT_EQ(page->txtZRTTurns->text(), QStringLiteral("0.250"));
    // The question marks stand for a position not read yet. They are no number, so a change of
    // unit leaves them as they are.
    EXPECT_EQ(page->txtZRTCurrentPosition->text(), QStringLiteral("????"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(page->lblZRTDeg[i]->isHidden()) << i;
        EXPECT_FALSE(page->lblZRTTurns[i]->isHidden()) << i;
    }

    // 1.5 turns x 360 gives 540.000 degrees, and the way back below gives 1.500 again. The
    // position box, once it holds 90, is converted along with it to 0.250.
    page->txtZRTTurns->setText(QStringLiteral("1.5"));
    page->OptDeg->click();
    EXPECT_TRUE(page->OptDeg->isChecked());
    EXPECT_FALSE(page->OptTurns->isChecked());
    EXPECT_EQ(page->txtZRTTurns->text(), QStringLiteral("540.000"));
    EXPECT_EQ(page->txtZRTCurrentPosition->text(), QStringLiteral("????"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(page->lblZRTDeg[i]->isHidden()) << i;
        EXPECT_TRUE(page->lblZRTTurns[i]->isHidden()) << i;
    }

    page->txtZRTCurrentPosition->setText(QStringLiteral("90"));
    page->OptTurns->click();
    EXPECT_EQ(page->txtZRTTurns->text(), QStringLiteral("1.500"));
    EXPECT_EQ(page->txtZRTCurrentPosition->text(), QStringLiteral("0.250"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(page->lblZRTDeg[i]->isHidden()) << i;
        EXPECT_FALSE(page->lblZRTTurns[i]->isHidden()) << i;
    }
    // The unit is a view, not a setting.
    EXPECT_EQ(notices(), 0);
}

TEST_F(ConfigureHandlersPageTest, APartTurnFillShowsDegrees) {
    usePartTurnActuator();
    frmConfigure* page = openPage();
    EXPECT_TRUE(page->OptDeg->isChecked());
    EXPECT_EQ(page->txtZRTTurns->text(), QStringLiteral("90.000"));
    EXPECT_EQ(page->txtZRTCurrentPosition->text(), QStringLiteral("????"));
    EXPECT_FALSE(page->lblZRTDeg[0]->isHidden());
    EXPECT_TRUE(page->lblZRTTurns[0]->isHidden());
    EXPECT_EQ(page->lblZRTSpeed->text(), QStringLiteral("60%"));
}

TEST_F(ConfigureHandlersPageTest, BoostSwapsTheTorqueBarForTheBoostControls) {
    frmConfigure* page = openPage();
    // The casts give the list elements one common type, which auto needs to deduce an initializer
    // list. Its array lives as long as the named variable, so the lambda below can use it by
    // reference.
    const auto torque = {static_cast<QWidget*>(page->lblZRConf[2]), static_cast<QWidget*>(page->hsbOpenTorque),
                         static_cast<QWidget*>(page->lblOpenT)};
    const auto boost = {static_cast<QWidget*>(page->fraBoostMode), static_cast<QWidget*>(page->lblZRConf[0]),
                        static_cast<QWidget*>(page->lblBoostInhibit), static_cast<QWidget*>(page->hsbBoostInhibit)};
    // isHidden() reads the widget's own hidden state, so the result does not depend on which tab
    // is in front, as isVisible() would.
    const auto expectShown = [&](bool boosted) {
        for (QWidget* w : torque) EXPECT_EQ(w->isHidden(), boosted) << w->objectName().toStdString();
        for (QWidget* w : boost) EXPECT_EQ(w->isHidden(), !boosted) << w->objectName().toStdString();
    };
    expectShown(false);
    page->chkBoost->click();
    expectShown(true);
    EXPECT_EQ(notices(), 1);
    page->chkBoost->click();
    expectShown(false);

    // A fill with boost shows the boost controls.
    C::OPTor = 102;
    C::BoostInhib = 30;
    showSettingsQuietly(page);
    expectShown(true);
    EXPECT_EQ(page->lblBoostInhibit->text(), QStringLiteral("30%"));
}

// Ticking Boost shows the stop condition that Send writes: "150% rated" where the page held none
// (Send writes it unless "Stall" is chosen); the one the page was filled with where it held one.
TEST_F(ConfigureHandlersPageTest, TickingBoostShowsTheStopConditionThatIsSent) {
    const struct {
        const char* what;
        int filledOpTor;  // the open torque the page is filled with
        bool stallShown;  // after Boost is ticked (untick first where the fill ticked it)
        int sentOpTor;
    } cases[] = {
        {"no boost before: 150% rated", 80, false, 101},
        {"boost with 150% rated before", 101, false, 101},
        {"boost with Stall before", 102, true, 102},
    };
    for (const auto& c : cases) {
        C::OPTor = static_cast<std::uint8_t>(c.filledOpTor);
        frmConfigure* page = openPage();
        // A page filled with boost opens already ticked. Unticking first makes the next click a
        // real tick in all three cases, and shows that the filled stop condition survives being
        // switched off and on.
        if (page->chkBoost->isChecked()) page->chkBoost->click();
        page->chkBoost->click();
        ASSERT_TRUE(page->chkBoost->isChecked()) << c.what;
        EXPECT_EQ(page->optBoostMode[0]->isChecked(), c.stallShown) << c.what;
        EXPECT_EQ(page->optBoostMode[1]->isChecked(), !c.stallShown) << c.what;
        // Collecting writes the page's controls back into the global settings, so OPTor read after
        // it is the value to be sent. In the first case it goes from the filled 80 to 101.
        EXPECT_EQ(page->ReadLocalControls(), ConfigureCollect::Outcome::Collected) << c.what;
        EXPECT_EQ(C::OPTor, c.sentOpTor) << c.what;
        // The cases share one test body, so the page and the page registry are cleared by hand.
        // The next openPage() then starts from the new OPTor and not from the controls of this
        // case.
        deleteTopLevelWindows();
        Pages::reset();
    }
}

TEST_F(ConfigureHandlersPageTest, InterrupterTimerEnablesItsFramesAndSwitchesTabs) {
    frmConfigure* page = openPage();
    const auto frames = {page->fraOnOff, page->fraStartStop, page->fraDiagram};
    page->chkInterruptTimerOn->click();
    EXPECT_EQ(page->SSTab1->currentIndex(), 2);
    // isEnabledTo(page) looks at the frame and its parents below the page only, so the state of
    // the page itself does not influence the result.
    for (QGroupBox* f : frames) EXPECT_TRUE(f->isEnabledTo(page)) << f->objectName().toStdString();
    EXPECT_EQ(notices(), 1);
    page->chkInterruptTimerOn->click();
    EXPECT_EQ(page->SSTab1->currentIndex(), ConfigurePageRules::kZRLimitsTab);
    for (QGroupBox* f : frames) EXPECT_FALSE(f->isEnabledTo(page)) << f->objectName().toStdString();

    // Ticked by the page itself: the limits tab stays current.
    SessionState::SuppressChangeNotice = true;
    page->chkInterruptTimerOn->setChecked(true);
    SessionState::SuppressChangeNotice = false;
    EXPECT_EQ(page->SSTab1->currentIndex(), ConfigurePageRules::kZRLimitsTab);
    for (QGroupBox* f : frames) EXPECT_TRUE(f->isEnabledTo(page)) << f->objectName().toStdString();
}

TEST_F(ConfigureHandlersPageTest, DirectionColourAndMidTravelToggle) {
    frmConfigure* page = openPage();  // clockwise, green, mid-travel off
    ASSERT_EQ(page->CloseDirectionImage, 1);
    ASSERT_EQ(page->LedState[0], 2);
    ASSERT_EQ(page->LedState[1], 2);
    page->cmdChangeDirectionToClose->click();
    EXPECT_EQ(page->CloseDirectionImage, 2);
    // CloseDirectionImage counts from 1 and ImageList from 0, so image 2 is ImageList[1]. A click
    // on the picture then does the same as the button and turns it back to 1.
    EXPECT_EQ(page->imgDirection->pixmap().toImage(), page->ImageList[1].toImage());
    QTest::mouseClick(page->imgDirection, Qt::LeftButton);
    EXPECT_EQ(page->CloseDirectionImage, 1);
    page->cmdChangeColour->click();
    // State 1 is red and state 2 green for the first lamp. For mid travel, LedState[1], 1 means on
    // and is drawn yellow, and 2 means off.
    EXPECT_EQ(page->LedState[0], 1);
    EXPECT_TRUE(page->shpLed->styleSheet().contains(QStringLiteral("#ff0000")));
    page->cmdMidTravInd->click();
    EXPECT_EQ(page->LedState[1], 1);
    EXPECT_EQ(page->cmdMidTravInd->text(), QStringLiteral("Mid Travel Indication ON"));
    EXPECT_TRUE(page->shpVeskLED->styleSheet().contains(QStringLiteral("#ffff00")));
    page->cmdMidTravInd->click();
    EXPECT_EQ(page->cmdMidTravInd->text(), QStringLiteral("Mid Travel Indication OFF"));
    EXPECT_EQ(notices(), 1);
}

TEST_F(ConfigureHandlersPageTest, HelpMenuLinkAndAdvancedSettings) {
    usePartTurnActuator();  // "Advanced Settings" stands on the part-turn tab
    frmConfigure* page = openPage();
    QTest::mouseClick(page->imgHelp, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    // toLocalFile() is empty for a URL that is not a local file, so this also checks that the help
    // opens from disk.
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("/ConfigPage.htm")));

    // The move event is built by hand and sent straight to the label, so the test does not depend
    // on where the real pointer stands. The leave event below is sent in the same way.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), page->lblMain->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page->lblMain, &move);
    EXPECT_FALSE(page->shpHotSquare->isHidden());
    EXPECT_TRUE(page->lblMain->autoFillBackground());
    // Lit, the square lies behind the link: the words and the image still take the clicks.
    for (QLabel* link : {page->lblMain, page->imgMainMenu})
        EXPECT_EQ(page->childAt(link->geometry().center()), link) << link->objectName().toStdString();
    EXPECT_EQ(page->lblMain->palette().color(QPalette::Window), QColor(Qt::red));
    // The pointer leaves the link for another control: the highlight goes off.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page->lblMain, &leave);
    EXPECT_TRUE(page->shpHotSquare->isHidden());
    EXPECT_FALSE(page->lblMain->autoFillBackground());

    page->CmdAdvanced->click();
    auto* partTurn = Pages::loaded<frmZRT>();
    ASSERT_NE(partTurn, nullptr);
    EXPECT_TRUE(partTurn->isVisible());
    // The configuration page is hidden and not destroyed when the part-turn page opens, which is
    // why its pointer can still be used here and its notices counted.
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(notices(), 0);
}

}  // namespace
