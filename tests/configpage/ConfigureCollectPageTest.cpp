// The configuration page collecting its controls: a configuration shown and collected again
// comes back as it went in, or as the display normalises it; closing the page keeps its values
// in the settings store; a value that does not fit changes nothing.
#include <QApplication>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/Relays.h"
#include "app/common/SessionState.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/ConfigureCollect.h"
#include "app/pages/configuration/frmConfigure.h"
#include "platform/SettingsStore.h"
#include "tests/configpage/ConfigurePageFixture.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TopLevelWindows.h"

namespace C = ConfigControlSettings;
using ConfigureCollect::Outcome;

namespace {

// Every variable the collection writes, named, for a readable difference.
QStringList describe(const ConfigureCollect::Values& v) {
    QStringList out;
    const auto add = [&out](const char* name, double value) {
        out << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value, 0, 'g', 15);
    };
    for (int k = 0; k < 8; ++k) {
        add("AFUNDat", v.AFUNDat[k]);
        add("RelPos", v.RelPos[k]);
    }
    add("OPTor", v.OPTor);
    add("CLTor", v.CLTor);
    add("Konfig", v.Konfig);
    add("Konfig2", v.Konfig2);
    add("Konfig3", v.Konfig3);
    add("BoostInhib", v.BoostInhib);
    add("CtrlConfig", v.CtrlConfig);
    add("Clcntrl2", v.Clcntrl2);
    add("InClosePos", v.InClosePos);
    add("InOpenPos", v.InOpenPos);
    add("InOnTime", v.InOnTime);
    add("InOffTime", v.InOffTime);
    add("InPreScale", v.InPreScale);
    add("Turns", v.Turns);
    add("VeskConfig", v.VeskConfig);
    add("DisplayLanguage", v.DisplayLanguage);
    add("SpecialConfig", v.SpecialConfig);
    add("PSEndPosition", v.PSEndPosition);
    add("VelanErrorComp", v.VelanErrorComp);
    add("PSTimeout", v.PSTimeout);
    return out;
}

class ConfigureCollectPageTest : public ConfigurePageFixture {
protected:
    void SetUp() override {
        ConfigurePageFixture::SetUp();
        GlobalsAndDefs::MainSoftwareType = 4;
        GlobalsAndDefs::ActuatorSoftwareVersion = QStringLiteral("V4.2");
        // A configuration every control shows exactly: nothing here is normalised.
        C::SettingsVersion = 4;
        C::AFUNDat = {4, 15, 60, 3, 0, 20, 33, 9};
        C::RelPos = {1, 25, 50, 99, 10, 20, 30, 40};
        C::CLTor = 128 + 70;
        C::OPTor = 102;
        C::BoostInhib = 30;
        C::Konfig = 0x01 | 0x04 | 0x10 | 0x80;
        C::Konfig2 = 0x01 | 0x10;
        C::Konfig3 = 0x04 | 0x02;
        C::CtrlConfig = 0x01 | 0x06 | 0x10 | 0x20 | 0x40 | 0x100 | 0x800 | 0x2000 | 0x4000;
        C::Clcntrl2 = 0x40 | 0x10;
        C::InClosePos = 20;
        C::InOpenPos = 80;
        C::InOnTime = 5;
        C::InOffTime = 6;
        C::InPreScale = 4;
        C::Turns = 12.5;
        C::VeskConfig = 0x08 | 0x04 | 0x10;
        C::DisplayLanguage = 2;
        C::SpecialConfig = 0x01;
        C::PSEndPosition = 60;
        C::PSTimeout = 0x8000 | 1230;
        C::VelanErrorComp = 0;
    }
};

TEST_F(ConfigureCollectPageTest, ShowThenCollectGivesTheConfigurationBackOrItsNormalForm) {
    const struct {
        const char* what;
        std::function<void()> configure;  // changes to the configuration before it is shown
        std::function<void()> expected;   // what collecting it gives, from the configuration shown
    } cases[] = {
        {"a configuration every control shows", [] {}, [] {}},
        {"relay function bit 7 dropped", [] { C::AFUNDat[1] = 0x80 | 15; }, [] { C::AFUNDat[1] = 15; }},
        {"two-wire bit 2 alone reads stationary", [] { C::CtrlConfig = (C::CtrlConfig & ~0x06) | 0x04; },
         [] { C::CtrlConfig = (C::CtrlConfig & ~0x06) | 0x02; }},
        {"setting tool bits 4 and 5 both set read off", [] { C::Clcntrl2 = 0x40 | 0x30; },
         [] { C::Clcntrl2 = 0x40; }},
        {"power bits 4 and 5 both set read three phase", [] { C::Konfig2 = 0x01 | 0x30; },
         [] { C::Konfig2 = 0x01; }},
        {"a plain close torque outside 40..100 takes the bar's value", [] { C::CLTor = 20; },
         [] { C::CLTor = 40; }},
        {"a relay position of 0 or above 99 goes back as read", [] { C::RelPos[4] = 0; C::RelPos[5] = 120; }, [] {}},
        {"interrupter prescale 0 and 1 read 2, times of 0 read 1",
         [] { C::InPreScale = 1; C::InOnTime = 0; C::InOffTime = 0; },
         [] { C::InPreScale = 2; C::InOnTime = 1; C::InOffTime = 1; }},
        {"partial stroke disabled sets bit 15", [] { C::SpecialConfig = 0; C::PSTimeout = 300; },
         [] { C::PSTimeout = 0x8000 | 300; }},
        {"open torque profiled", [] { C::OPTor = 128 + 55; }, [] {}},
        {"a fault timeout settles on a multiple of 10", [] { C::PSTimeout = 0x8000 | 1235; },
         [] { C::PSTimeout = 0x8000 | 1240; }},
        {"Velan special valve", [] { C::Konfig3 = 0x04; C::VeskConfig = 0x08 | 0x90; }, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.configure();
        const ConfigureCollect::Values shown = ConfigureCollect::currentValues(0);
        c.expected();
        C::RelPos[7] = 41;  // the user's edit below
        const QStringList expected = describe(ConfigureCollect::currentValues(0));
        ConfigureCollect::commit(shown);

        frmConfigure* page = openPage();
        ASSERT_TRUE(page->lblAlert->text().isEmpty()) << page->lblAlert->text().toStdString();
        // Closed as filled, the page leaves memory as it is: the display's normal form is neither
        // an edit of the user's nor what the actuator holds.
        EXPECT_EQ(page->ReadLocalControls(), Outcome::Collected);
        EXPECT_EQ(describe(ConfigureCollect::currentValues(0)), describe(shown));
        // Closed on an edit, memory takes what the page shows: the configuration or its normal
        // form, with the edit.
        page->hsbLevel[7]->setValue(41);
        EXPECT_EQ(page->ReadLocalControls(), Outcome::Collected);
        EXPECT_EQ(describe(ConfigureCollect::currentValues(0)), expected);
        EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V4.2"));
        deleteTopLevelWindows();
        Pages::reset();
    }
}

TEST_F(ConfigureCollectPageTest, ClosingThePageKeepsItsValuesInTheStore) {
    C::Turns = 2.5;
    C::StallTime = 33;  // carried through the store, shown by no control
    frmConfigure* page = openPage();
    page->hsbLevel[3]->setValue(77);
    page->close();
    const auto stored = [](const char* variable) {
        return platform::GetSetting(QLatin1String(ConfigPageStore::kSection),
                                    ConfigPageStore::controlKey(QLatin1String(variable)));
    };
    EXPECT_EQ(stored("Turns"), QStringLiteral("2.5"));
    EXPECT_EQ(stored("RelPos(3)"), QStringLiteral("77"));
    EXPECT_EQ(stored("AFUNDat(2)"), QStringLiteral("60"));
    EXPECT_EQ(stored("CLTor"), QStringLiteral("198"));
    EXPECT_EQ(stored("StallTime"), QStringLiteral("33"));
    EXPECT_EQ(C::RelPos[3], 77);
}

// A page opened without a configuration collects what its controls show as designed.
TEST_F(ConfigureCollectPageTest, ClosingAPageWithoutAConfigurationKeepsTheDesignValues) {
    GetAndSaveSettings::SettingsLoaded = false;
    frmConfigure* page = openPage();
    page->close();
    EXPECT_EQ(platform::GetSetting(QLatin1String(ConfigPageStore::kSection),
                                   ConfigPageStore::controlKey(QStringLiteral("AFUNDat(5)"))),
              QStringLiteral("4"));  // trip-on entry 2, normally open
    EXPECT_EQ(C::RelPos[0], 50);
    EXPECT_EQ(C::CLTor, 40);
}

TEST_F(ConfigureCollectPageTest, AValueThatDoesNotFitIsReportedAndChangesNothing) {
    frmConfigure* page = openPage();
    page->hsbLevel[3]->setValue(77);
    QApplication::processEvents();  // the notice that the settings were modified comes up
    boxes.messages.clear();
    page->cmbLanguage->setCurrentIndex(-1);  // a typed text that names no language
    const ConfigureCollect::Values before = ConfigureCollect::currentValues(0);

    EXPECT_EQ(page->ReadLocalControls(), Outcome::Failed);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error 6 in ReadLocalControls - Config")});
    EXPECT_EQ(describe(ConfigureCollect::currentValues(0)), describe(before));
    EXPECT_FALSE(platform::HasSetting(QLatin1String(ConfigPageStore::kSection),
                                      ConfigPageStore::controlKey(QStringLiteral("RelPos(3)"))));
}

}  // namespace
