// The configuration page showing the settings: the variables (on opening with a configuration in
// memory), the user-default copy of the image, the guards, and a value that stops the display.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/Relays.h"
#include "app/pages/configuration/ConfigurePageRules.h"
#include "app/pages/configuration/NameplateParse.h"
#include "app/pages/configuration/frmConfigure.h"
#include "tests/configpage/ActuatorConfiguration.h"
#include "tests/configpage/ConfigurePageFixture.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TopLevelWindows.h"

namespace C = ConfigControlSettings;

namespace {

class ConfigureShowPageTest : public ConfigurePageFixture {
protected:
    // The base SetUp clears the configuration, so the plain values must be filled in after it.
    // RefusedValueStopsTheDisplayWithANote also calls this in its loop to get back to a
    // configuration that can be shown.
    void SetUp() override {
        ConfigurePageFixture::SetUp();
        configpagetest::setPlainConfiguration();
    }
};

// Sets most option bits at once, and ClearedBitsGiveGreenLedClockwiseAndPlainTorque is the
// counterpart with those bytes at zero. Values checked here but not set here, such as the closing
// position 20 and the precision 4, come from the plain configuration.
TEST_F(ConfigureShowPageTest, OpeningWithSettingsInMemoryShowsTheVariables) {
    // A relay byte is twice the trip-on position plus one for normally closed: 15 gives position
    // 7, closed, and 60 gives position 30, open.
    C::AFUNDat[0] = 2 * 7 + 1;  // trip-on position 7, normally closed
    C::AFUNDat[7] = 2 * 30;     // position 30, normally open
    C::RelPos[2] = 42;
    C::CLTor = 100;
    // The top bit marks a profiled torque and the other seven carry the value, so 183 puts the bar
    // at 55 while the label reads "Prof." instead of a percentage.
    C::OPTor = 128 + 55;        // profiled
    C::Konfig = 0x04 | 0x40 | 0x01 | 0x08 | 0x10 | 0x80;
    // The final 0x06 sets both two-wire bits, which select optTWOpen; one of them alone selects
    // optStayPut and neither optTWClose. Bit 4 without bit 3 makes the ESD action optStationary.
    C::CtrlConfig = 0x01 | (1 << 4) | (1 << 5) | (1 << 6) | (1 << 7) | (1 << 8) | (1 << 10) | (1 << 12) |
                    (1 << 13) | (1 << 14) | 0x06;
    C::Clcntrl2 = 0x40 | 0x20;
    C::Konfig2 = 0x01 | 0x20;
    C::Konfig3 = 0x04;
    C::Turns = 12.3456;
    C::VeskConfig = 0x08 | 0x01 | 0x04;
    C::DisplayLanguage = 2;
    C::SpecialConfig = 0x01 | 0x02;
    // The top bit is not part of the time. It makes the partial stroke start from open, and the
    // remaining bits give the 1230 on the bar.
    C::PSTimeout = 0x8000 | 1230;
    // With an open start, 99 is brought down to 97, which is below the bar's own maximum of 98, so
    // the limit comes from the display code and not from the bar.
    C::PSEndPosition = 99;
    C::VelanErrorComp = 777;
    GlobalsAndDefs::ActuatorSoftwareVersion = QStringLiteral("V4.2");

    frmConfigure* page = openPage();
    // An empty alert says two things: no value was refused, and filling the controls was not
    // mistaken for a change by the user.
    EXPECT_TRUE(page->lblAlert->text().isEmpty());
    EXPECT_EQ(page->cboTrigger[0]->currentIndex(), 7);
    EXPECT_TRUE(page->optNC[0]->isChecked());
    EXPECT_EQ(page->cboTrigger[7]->currentIndex(), 30);
    EXPECT_TRUE(page->optNO[7]->isChecked());
    EXPECT_EQ(page->hsbLevel[2]->value(), 42);
    EXPECT_EQ(page->hsbCloseTorque->value(), 100);
    EXPECT_EQ(page->lblCloseT->text(), language::LangText[185]);
    EXPECT_EQ(page->hsbOpenTorque->value(), 55);
    EXPECT_EQ(page->lblOpenT->text(), QStringLiteral("Prof."));
    EXPECT_EQ(page->LedState[0], 1);
    EXPECT_TRUE(page->optCPTMode[0]->isChecked());
    EXPECT_FALSE(page->optCPTMode[1]->isChecked());
    EXPECT_EQ(page->CloseDirectionImage, 2);
    EXPECT_TRUE(page->optStationary->isChecked());
    EXPECT_TRUE(page->optNCESD->isChecked());
    for (QCheckBox* box : {page->chkTB, page->chkILO, page->chkSlowMode, page->chkLocalStopInhibit, page->chkSafeMode,
                           page->chkInterlockFeature, page->chkPowerloss, page->chkInterruptTimerOn,
                           page->chkESDInterruptTimerBypass, page->chkboost5pc, page->ChkCanBus, page->ChkAbsEnc})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(page->chkIntModbus->isChecked());
    EXPECT_TRUE(page->optRemoteSource[2]->isChecked());
    EXPECT_TRUE(page->optSelfMaintain->isChecked());
    EXPECT_TRUE(page->optTWOpen->isChecked());
    EXPECT_TRUE(page->optRemoteOnly->isChecked());
    EXPECT_TRUE(page->optOpenStopOnLimit->isChecked());
    EXPECT_TRUE(page->optCloseStopOnTorque->isChecked());
    EXPECT_TRUE(page->optDirectCurrent->isChecked());
    EXPECT_TRUE(page->optStartMode[1]->isChecked());
    EXPECT_EQ(page->hsbClosing->value(), 20);
    EXPECT_EQ(page->hsbOpening->value(), 80);
    EXPECT_EQ(page->hsbPrecision->value(), 4);
    EXPECT_EQ(page->hsbOnTime->value(), 5);
    EXPECT_EQ(page->hsbOffTime->value(), 6);
    // Three decimals, rounded: 12.3456 becomes 12.346.
    EXPECT_EQ(page->txtTurns->text(), QStringLiteral("12.346"));
    EXPECT_TRUE(page->optVelanResetESD->isChecked());
    EXPECT_EQ(page->hsbVelanError->value(), 777);
    EXPECT_TRUE(page->optPSStartOpen->isChecked());
    EXPECT_EQ(page->hsbPSEndPosition->value(), 97);
    EXPECT_EQ(page->hsbPSFaultTimeout->value(), 1230);
    EXPECT_EQ(page->SSTab1->currentIndex(), ConfigurePageRules::kZRLimitsTab);
    EXPECT_FALSE(page->fraVESKPlus->isHidden());
    EXPECT_EQ(page->LedState[1], 1);
    EXPECT_EQ(page->cmdMidTravInd->text(), QStringLiteral("Mid Travel Indication ON"));
    EXPECT_EQ(page->cmbLanguage->currentIndex(), 2);
    EXPECT_EQ(page->lblSoftwareVer->text(), QStringLiteral("V4.2"));
}

// Out-of-range values that are tolerated, in contrast to those that stop the display. Some leave
// the control as it was, others are replaced by a limit or by zero. The controls are first moved
// to known positions, so an untouched one can be told from one that was rewritten.
TEST_F(ConfigureShowPageTest, GuardedValuesLeaveTheirControlsAlone) {
    frmConfigure* page = openPage();
    page->optOpen->setChecked(true);
    page->hsbLevel[1]->setValue(33);
    page->hsbCloseTorque->setValue(70);
    page->lblCloseT->setText(QStringLiteral("70%"));
    page->lblAlert->clear();  // the modified notice of the changes above

    // Trip positions run from 1 to 99, so 0 and 100 are just outside. The bar keeps its 33 and the
    // label shows the table text with an exclamation mark.
    C::RelPos[1] = 0;
    C::RelPos[4] = 100;
    // Above the bar's maximum of 100 and without the profile bit: bar and label both stay at 70.
    C::CLTor = 110;
    C::CtrlConfig = (1 << 3) | (1 << 4) | (1 << 2);  // both ESD bits; one two-wire bit
    // Both bits of the pair are set in each of these two bytes. Unlike the ESD pair, which leaves
    // its options alone, these fall to a definite choice: optIRDisabled and optThreePhase.
    C::Clcntrl2 = 0x30;
    C::Konfig2 = 0x30;
    C::InPreScale = 1;
    C::InOnTime = 0;
    C::InOffTime = 0;
    C::InOpenPos = 101;
    C::InClosePos = 200;
    C::PSEndPosition = 1;
    C::SpecialConfig = 0x01;  // partial stroke starting at closed
    C::PSTimeout = 300;
    // Held back because moving the controls would otherwise put the modified notice into lblAlert,
    // and the check for an empty alert could not tell it from a refusal.
    showSettingsQuietly(page);

    EXPECT_TRUE(page->lblAlert->text().isEmpty());
    EXPECT_EQ(page->hsbLevel[1]->value(), 33);
    EXPECT_EQ(page->lblLevel[1]->text(), language::LangText[184] + QLatin1Char('!'));
    EXPECT_EQ(page->lblLevel[4]->text(), language::LangText[184] + QLatin1Char('!'));
    EXPECT_EQ(page->hsbCloseTorque->value(), 70);
    EXPECT_EQ(page->lblCloseT->text(), QStringLiteral("70%"));
    EXPECT_TRUE(page->optOpen->isChecked());
    EXPECT_TRUE(page->optStayPut->isChecked());
    EXPECT_TRUE(page->optIRDisabled->isChecked());
    EXPECT_TRUE(page->optThreePhase->isChecked());
    // The precision and the two times rise to the minimum of their bars, 1 to 2 and 0 to 1.
    EXPECT_EQ(page->hsbPrecision->value(), 2);
    EXPECT_EQ(page->hsbOnTime->value(), 1);
    EXPECT_EQ(page->hsbOffTime->value(), 1);
    // Positions above 100 become 0 and not 100, for 101 as well as for 200.
    EXPECT_EQ(page->hsbOpening->value(), 0);
    EXPECT_EQ(page->hsbClosing->value(), 0);
    EXPECT_TRUE(page->optPSStartClosed->isChecked());
    // With a closed start the end position is raised to at least 3, as 99 is lowered to 97 for an
    // open start.
    EXPECT_EQ(page->hsbPSEndPosition->value(), 3);
}

// Opening torques 101 and 102 lie beyond the bar's 100 and act as codes for boost: 102 is boost to
// stall and checks mode 0, 101 checks mode 1. The inhibit position is shown for both.
TEST_F(ConfigureShowPageTest, BoostShowsItsModeAndInhibitPosition) {
    struct Case { int opTor; bool stall; };
    for (const Case c : {Case{101, false}, Case{102, true}}) {
        C::OPTor = static_cast<std::uint8_t>(c.opTor);
        C::BoostInhib = 65;
        frmConfigure* page = openPage();
        EXPECT_TRUE(page->chkBoost->isChecked());
        EXPECT_EQ(page->optBoostMode[0]->isChecked(), c.stall) << c.opTor;
        EXPECT_EQ(page->optBoostMode[1]->isChecked(), !c.stall) << c.opTor;
        EXPECT_EQ(page->hsbBoostInhibit->value(), 65);
        // The next pass needs a page built from its own values, so the old window and its
        // registration are removed inside the loop.
        deleteTopLevelWindows();
        Pages::reset();
    }
}

// Each case breaks one setting of a configuration that can otherwise be shown. The values sit just
// past a limit where there is one: 62 is position 31 in a list that ends at 30, and 32761 is one
// above the timeout bar. A profiled torque of 30 is refused for lying below the bar's 40, whereas
// the unprofiled 110 in the test before is passed over.
TEST_F(ConfigureShowPageTest, RefusedValueStopsTheDisplayWithANote) {
    // The setters touch globals and capture nothing, which lets the lambdas convert to plain
    // function pointers.
    struct Case { const char* name; void (*set)(); };
    const Case cases[] = {
        {"trip-on position 31", [] { C::AFUNDat[3] = 62; }},
        {"profiled close torque 30", [] { C::CLTor = 128 + 30; }},
        {"boost inhibit above 100", [] { C::OPTor = 101; C::BoostInhib = 101; }},
        {"fault timeout above the bar", [] { C::PSTimeout = 32761; }},
        {"closed start end position above 100", [] { C::SpecialConfig = 1; C::PSEndPosition = 101; }},
        {"display language 3", [] { C::DisplayLanguage = 3; }},
        {"part-turn size 5", [] { OptionDefs::IsZRTActuator = true; OptionDefs::Settings.ZRTType = 5; OptionDefs::Settings.ZRTSpeed = 50; }},
        {"part-turn speed 20", [] { OptionDefs::IsZRTActuator = true; OptionDefs::Settings.ZRTSpeed = 20; }},
    };
    for (const Case& c : cases) {
        // Opened while the values are still good, so the refusal comes from the explicit call
        // below. The label is set to "before" to show that this call rewrote it.
        frmConfigure* page = openPage();
        page->lblSoftwareVer->setText(QStringLiteral("before"));
        GlobalsAndDefs::ActuatorSoftwareVersion = QStringLiteral("after");
        c.set();
        showSettingsQuietly(page);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Error Loading Previous Control Data!")) << c.name;
        // The version label is filled first: a file saved after the user chooses the value names
        // the version read with the settings.
        EXPECT_EQ(page->lblSoftwareVer->text(), QStringLiteral("after")) << c.name;
        // The setter has left its bad value in the globals. Without a fresh start the following
        // cases would be refused for the old value, and their own would never be tested.
        SetUp();
        deleteTopLevelWindows();
        Pages::reset();
    }
}

// The display goes step by step with no way back: relay S1 is shown, relay S3 fails on position
// 31, and the close torque comes later and is not reached. The alert names the failing setting,
// the value read and the fact that all later ones are missing. Relays are counted from 1 in the
// text, so S3 is AFUNDat[2].
TEST_F(ConfigureShowPageTest, FailureKeepsTheControlsSetBeforeIt) {
    C::AFUNDat[0] = 2 * 9;
    C::AFUNDat[2] = 62;
    C::CLTor = 90;
    frmConfigure* page = openPage();
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Error Loading Previous Control Data! - not shown: Relay S3 trip-on "
                                                     "(read 31), every setting after Relay S3 trip-on"));
    EXPECT_EQ(page->cboTrigger[0]->currentIndex(), 9);
    EXPECT_EQ(page->hsbCloseTorque->value(), 40);  // step after the failing one: as designed
}

// Konfig3 has bits set, so an unchecked optFeterolf cannot be explained by an empty byte: settings
// of version 1 do not bring the special controls into play.
TEST_F(ConfigureShowPageTest, FirstGenerationHidesBoostFivePercentAndKeepsSpecialControls) {
    C::SettingsVersion = 1;
    C::Konfig3 = 0x02 | 0x04;
    frmConfigure* page = openPage();
    EXPECT_TRUE(page->chkboost5pc->isHidden());
    EXPECT_FALSE(page->optFeterolf->isChecked());
    EXPECT_TRUE(page->fraVESKPlus->isHidden());
}

// Fills the image with values that differ from the variables, so each control tells where it was
// read from. Words are not stored alike: the control word has its low byte first, 0x08 at 364 and
// 0x08 at 365 giving bits 3 and 11, while timeout and error compensation have the high byte first.
TEST_F(ConfigureShowPageTest, DefaultsViewReadsTheImageCopy) {
    auto& image = EEPromDatDefs::EEPROMImage;
    image[341] = 45;          // close torque
    image[342] = 102;         // open: boost to stall
    image[343] = 2 * 11 + 1;  // relay S1
    image[355] = 77;          // relay S5 trip position
    image[360] = 0x02;        // close stops on limit
    image[364] = 0x08;        // ESD opens
    image[365] = 0x08;        // bit 11: remote source 1
    image[366] = 0x10;        // setting tool local only
    image[361] = 0x10;        // single phase
    image[329] = 9;
    image[368] = 0x02;        // internal Modbus
    image[453] = 0x01;        // partial stroke
    // Together with the next byte this is 0x8118: the top bit selects the open start and 0x0118 is
    // the timeout.
    image[424] = 0x80 | 0x01;
    image[425] = 0x18;
    image[423] = 60;
    image[454] = 0x01;
    image[455] = 0x02;
    // These two are set as variables because the defaults view takes the boost inhibit position
    // and the display language from there and not from the image.
    C::BoostInhib = 12;
    C::DisplayLanguage = 1;
    // The page opens on the variables and is then shown again from the image, so the second call
    // also has to replace what the first one put into the controls.
    frmConfigure* page = openPage();
    showSettingsQuietly(page, true);

    EXPECT_TRUE(page->lblAlert->text().isEmpty());
    EXPECT_EQ(page->hsbCloseTorque->value(), 45);
    EXPECT_TRUE(page->chkBoost->isChecked());
    EXPECT_TRUE(page->optBoostMode[0]->isChecked());
    EXPECT_EQ(page->hsbBoostInhibit->value(), 12);
    EXPECT_EQ(page->cboTrigger[0]->currentIndex(), 11);
    EXPECT_TRUE(page->optNC[0]->isChecked());
    EXPECT_EQ(page->hsbLevel[4]->value(), 77);
    EXPECT_TRUE(page->optCloseStopOnLimit->isChecked());
    EXPECT_TRUE(page->optOpen->isChecked());
    EXPECT_TRUE(page->optRemoteSource[1]->isChecked());
    EXPECT_TRUE(page->optLocalOnly->isChecked());
    EXPECT_TRUE(page->optSinglePhase->isChecked());
    EXPECT_EQ(page->hsbPrecision->value(), 9);
    EXPECT_FALSE(page->fraVESKPlus->isHidden());
    // In the defaults view the frame is visible but cannot be operated.
    EXPECT_FALSE(page->fraVESKPlus->isEnabled());
    EXPECT_TRUE(page->chkIntModbus->isChecked());
    EXPECT_EQ(page->cmbLanguage->currentIndex(), 1);
    EXPECT_TRUE(page->optPSStartOpen->isChecked());
    EXPECT_EQ(page->hsbPSEndPosition->value(), 60);
    EXPECT_EQ(page->hsbPSFaultTimeout->value(), 0x0118);  // 280, a multiple of 10
    EXPECT_EQ(page->hsbVelanError->value(), 0x0102);
}

// The type and the speed must be acceptable, 2 and 60 here, or the display would stop with a note
// before reaching the travel. The travel is given as a raw count and expected as 90.000 with the
// degrees option checked, to three decimals like the turns of a multi-turn actuator.
TEST_F(ConfigureShowPageTest, PartTurnActuatorShowsTravelInDegrees) {
    OptionDefs::IsZRTActuator = true;
    OptionDefs::Settings.ZRTType = 2;
    OptionDefs::Settings.ZRTSpeed = 60;
    GetAndSaveSettings::TurnsCount = 0x1A0000 + 1057;
    frmConfigure* page = openPage();
    EXPECT_TRUE(page->lblAlert->text().isEmpty());
    EXPECT_EQ(page->SSTab1->currentIndex(), ConfigurePageRules::kZRTLimitsTab);
    EXPECT_EQ(page->cbType->currentIndex(), 2);
    EXPECT_EQ(page->hsbZRTSpeed->value(), 60);
    EXPECT_EQ(page->lblZRTSpeed->text(), QStringLiteral("60%"));
    EXPECT_TRUE(page->OptDeg->isChecked());
    EXPECT_EQ(page->txtZRTTurns->text(), QStringLiteral("90.000"));
}

// Neither text holds a nameplate, so lblNoData appears in both cases, but the notes are treated
// differently: the 50-character text is shown and "short" leaves the box empty.
TEST_F(ConfigureShowPageTest, NotesWithoutANameplate) {
    struct Case { QString md; QString notes; QString shown; };
    // The text has 49 characters and one x fills it up to 50.
    const QString fifty = QStringLiteral("TAG-4711 main inlet valve, building 7, level 2 ..").leftJustified(50, QLatin1Char('x'));
    const Case cases[] = {
        {QStringLiteral("..."), fifty, Nameplate::userNotesText(fifty)},
        {QString(66, QLatin1Char('a')), QStringLiteral("short"), QString()},
    };
    for (const Case& c : cases) {
        GetAndSaveSettings::ManufacturingData = c.md;
        GetAndSaveSettings::UserNotes = c.notes;
        frmConfigure* page = openPage();
        EXPECT_FALSE(page->lblNoData->isHidden());
        EXPECT_EQ(page->txtUserNotes->toPlainText(), c.shown);
        deleteTopLevelWindows();
        Pages::reset();
    }
}

// The two texts may be stored either way round. The page recognises the nameplate by its content,
// takes the first comma-separated field into txtVNP[0] and shows the other text as the notes. The
// second plate has four fields and slashes in its serial part, so neither the full length nor
// plain digits are required.
TEST_F(ConfigureShowPageTest, NameplateFromEitherTextAndNotesFromTheOther) {
    const QString plate = QStringLiteral("A123456789,12345678901,ZR25,F10,B3,43,200,IP68,415350,03/08,R12");
    const QString notes = QStringLiteral("Tag FV-101 feed water inlet");
    struct Case { QString md; QString notes; QString notesShown; };
    const Case cases[] = {
        {plate, notes, Nameplate::userNotesText(notes)},
        {notes, QStringLiteral("A123456789,12345/78/01,ZR25,F10"), Nameplate::userNotesText(notes)},
    };
    for (const Case& c : cases) {
        GetAndSaveSettings::ManufacturingData = c.md;
        GetAndSaveSettings::UserNotes = c.notes;
        frmConfigure* page = openPage();
        EXPECT_TRUE(page->lblNoData->isHidden());
        EXPECT_EQ(page->txtVNP[0]->text(), QStringLiteral("A123456789"));
        EXPECT_EQ(page->txtUserNotes->toPlainText(), c.notesShown);
        deleteTopLevelWindows();
        Pages::reset();
    }
}

// With the bits at zero, each option group still has to end on a definite choice, such as optClose
// for ESD and optTWClose for two-wire control. The torques 60 and 70 come from the plain
// configuration; without the top bit they are shown as percentages.
TEST_F(ConfigureShowPageTest, ClearedBitsGiveGreenLedClockwiseAndPlainTorque) {
    C::Konfig = 0;
    C::CtrlConfig = 0;
    C::VeskConfig = 0;
    frmConfigure* page = openPage();
    EXPECT_EQ(page->LedState[0], 2);
    EXPECT_EQ(page->CloseDirectionImage, 1);
    EXPECT_EQ(page->LedState[1], 2);
    EXPECT_EQ(page->cmdMidTravInd->text(), QStringLiteral("Mid Travel Indication OFF"));
    EXPECT_EQ(page->lblCloseT->text(), QStringLiteral("60%"));
    EXPECT_EQ(page->lblOpenT->text(), QStringLiteral("70%"));
    EXPECT_FALSE(page->chkBoost->isChecked());
    EXPECT_TRUE(page->optClose->isChecked());
    EXPECT_TRUE(page->optNOESD->isChecked());
    EXPECT_TRUE(page->optTWClose->isChecked());
    EXPECT_TRUE(page->optRemoteSource[0]->isChecked());
    EXPECT_TRUE(page->optPTR->isChecked());
    EXPECT_TRUE(page->optOpenStopOnTorque->isChecked());
    EXPECT_TRUE(page->optStartMode[0]->isChecked());
    EXPECT_TRUE(page->optCPTMode[1]->isChecked());
    EXPECT_TRUE(page->optNoSpecial->isChecked());
    EXPECT_TRUE(page->optPSDisabled->isChecked());
}

}  // namespace
