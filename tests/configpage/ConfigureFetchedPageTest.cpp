// The configuration page after the configuration was fetched from a simulated actuator: every
// tab shows the actuator's settings, and collecting the page and packing it again gives the
// actuator's image byte for byte.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/Relays.h"
#include "app/common/UserDefs.h"
#include "app/config/SettingsPacking.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/Pages.h"
#include "tests/configpage/ActuatorConfiguration.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/options/OptionsBench.h"
#include "tests/support/TopLevelWindows.h"

namespace C = ConfigControlSettings;
using EEPromDatDefs::EEPROMImage;

namespace {

// Fixture for a page opened on an already fetched configuration. The settings, the image, the
// relays and the language are globals shared by the whole process, so TearDown puts them back and
// one test cannot colour the next.
class ConfigureFetchedPage : public OptionsBench {
protected:
    void SetUp() override {
        OptionsBench::SetUp();
        language::SelectLanguage(1);
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        UserDefs::CurrentUserType = QStringLiteral("Tazmek");
        sim.model().setVersion("V205");  // second generation
    }
    void TearDown() override {
        // The windows go first, so no page is still alive when the settings and texts it displays
        // are reset below.
        deleteTopLevelWindows();
        Pages::reset();
        OptionsBench::TearDown();
        resetConfigurationState();
        Relays::reset();
        language::reset();
    }

    // A configuration in the simulated actuator; the rest of its image is 0xFF.
    void actuatorHolds(const std::function<void()>& settings) {
        configpagetest::putConfiguration(sim.model(), 4, settings, 0xFF);
    }

    // As a member it is constructed before SetUp runs and destroyed after TearDown has finished.
    MenuEnvironment session;
};

TEST_F(ConfigureFetchedPage, EveryTabShowsTheActuatorsSettings) {
    actuatorHolds([] {
        // Each entry is twice the list index, plus 1 for a normally closed contact: 2 * 7 + 1 = 15
        // must show as index 7 with N/C ticked, and 2 * 30 = 60 as index 30.
        C::AFUNDat = {2 * 7 + 1, 4, 6, 8, 10, 12, 14, 2 * 30};
        // The eight values differ, so two relays swapped on the way would show up in the byte
        // comparison, though only the last bar is checked directly.
        C::RelPos = {5, 15, 25, 35, 45, 55, 65, 95};
        C::CLTor = 75;
        // The top bit is a flag apart from the torque: 188 must show as 60 on the bar with "Prof."
        // as its label.
        C::OPTor = 128 + 60;
        C::Konfig = 0x02 | 0x08 | 0x10 | 0x40;
        C::Konfig2 = 0x10;
        C::Konfig3 = 0x04;
        C::CtrlConfig = 0x01 | 0x08 | 0x20 | 0x1000;
        C::Clcntrl2 = 0x20;
        C::InClosePos = 30;
        C::InOpenPos = 70;
        // No control is checked for the on and off times; only the byte comparison at the end
        // covers them.
        C::InOnTime = 8;
        C::InOffTime = 9;
        C::InPreScale = 3;
        C::Turns = 17.25;
        C::VeskConfig = 0x01 | 0x10 | 0x80;
        C::DisplayLanguage = 1;
        C::SpecialConfig = 0x01 | 0x02;
        C::PSEndPosition = 40;
        // 600 does not fit in one byte, so a value cut to its low byte would show as 88.
        C::PSTimeout = 600;
        C::VelanErrorComp = 12;
    });
    ASSERT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success);

    // Created only after the fetch and with no button clicked, so the page has to fill itself from
    // the fetched settings.
    auto* page = new frmConfigure;
    page->show();
    ASSERT_TRUE(page->lblAlert->text().isEmpty()) << page->lblAlert->text().toStdString();
    // Relay tabs.
    EXPECT_EQ(page->cboTrigger[0]->currentIndex(), 7);
    EXPECT_TRUE(page->optNC[0]->isChecked());
    EXPECT_EQ(page->cboTrigger[7]->currentIndex(), 30);
    EXPECT_EQ(page->hsbLevel[7]->value(), 95);
    // The page itself.
    EXPECT_EQ(page->hsbCloseTorque->value(), 75);
    EXPECT_EQ(page->hsbOpenTorque->value(), 60);
    EXPECT_EQ(page->lblOpenT->text(), QStringLiteral("Prof."));
    EXPECT_TRUE(page->optOpenStopOnTorque->isChecked());
    EXPECT_TRUE(page->optCloseStopOnLimit->isChecked());
    EXPECT_TRUE(page->optOpen->isChecked());
    EXPECT_TRUE(page->optRemoteSource[2]->isChecked());
    EXPECT_TRUE(page->optRemoteOnly->isChecked());
    EXPECT_TRUE(page->optSinglePhase->isChecked());
    EXPECT_EQ(page->CloseDirectionImage, 2);
    // Interrupter, limits, CPT and special-valve tabs.
    EXPECT_EQ(page->hsbClosing->value(), 30);
    EXPECT_EQ(page->hsbOpening->value(), 70);
    EXPECT_EQ(page->hsbPrecision->value(), 3);
    EXPECT_EQ(page->txtTurns->text(), QStringLiteral("17.250"));
    EXPECT_TRUE(page->optCPTMode[0]->isChecked());
    EXPECT_TRUE(page->optVelanResetESD->isChecked());
    EXPECT_EQ(page->hsbVelanError->value(), 12);
    EXPECT_TRUE(page->optPSStartClosed->isChecked());
    EXPECT_EQ(page->hsbPSEndPosition->value(), 40);
    EXPECT_EQ(page->hsbPSFaultTimeout->value(), 600);
    EXPECT_TRUE(page->ChkCanBus->isChecked());
    EXPECT_EQ(page->cmbLanguage->currentIndex(), 1);

    // What every control shows goes back into the same bytes the actuator holds.
    ASSERT_EQ(page->ReadLocalControls(), ConfigureCollect::Outcome::Collected);
    ASSERT_TRUE(C::PackEEPROMImage());
    // Must follow the packing, because checksums taken earlier would not match the newly packed
    // bytes.
    EEPromDatDefs::UpdateImageChecksums();
    // The whole image is compared, so the 0xFF filler outside the settings has to survive too. The
    // int casts make a mismatch print as numbers instead of characters.
    for (int i = 0; i < EEPromDatDefs::kImageSize; ++i)
        EXPECT_EQ(int(EEPROMImage[std::size_t(i)]), int(sim.model().eeprom[std::size_t(i)])) << "image byte " << i;
}

}  // namespace
