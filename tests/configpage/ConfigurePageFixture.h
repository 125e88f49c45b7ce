#pragma once
#include <gtest/gtest.h>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/Relays.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/Pages.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TopLevelWindows.h"

// A logged-in session with a configuration in memory and nothing else: the configuration page
// opened on it shows the settings variables. Each test sets the variables it looks at.
class ConfigurePageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        language::SelectLanguage(1);
        resetShared();
        GetAndSaveSettings::SettingsLoaded = true;
        settingsReadOverThisLink();
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        UserDefs::CurrentUserType = QStringLiteral("Tazmek");
    }
    void TearDown() override {
        deleteTopLevelWindows();
        Pages::reset();
        resetShared();
        Relays::reset();
        language::reset();
    }
    static void resetShared() {
        resetConfigurationState();
        SessionState::reset();
    }
    static frmConfigure* openPage() {
        auto* page = new frmConfigure;
        page->show();
        return page;
    }
    // Shows the settings as the page's commands do: with the change notice held back.
    static void showSettingsQuietly(frmConfigure* page, bool defaultsView = false) {
        SessionState::SuppressChangeNotice = true;
        page->ShowSettings(defaultsView);
        SessionState::SuppressChangeNotice = false;
    }

    MenuEnvironment session;
    MsgBoxRecorder boxes;
};
