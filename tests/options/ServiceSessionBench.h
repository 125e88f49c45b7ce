#pragma once
#include "app/common/CommDef.h"
#include "app/common/Language.h"
#include "app/common/Relays.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/session/Pages.h"
#include "platform/FileDialogs.h"
#include "platform/Printing.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/options/OptionsBench.h"
#include "tests/support/CommsState.h"
#include "tests/support/TopLevelWindows.h"

// A service user logged in on an actuator (software V205) simulated in memory, for the pages'
// commands; everything the pages and their dialogs leave behind is put back afterwards.
class ServiceSessionBench : public OptionsBench {
protected:
    void SetUp() override {
        OptionsBench::SetUp();
        language::SelectLanguage(1);
        CommDef::ConnectMode = 1;
        settingsReadOverThisLink();
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
        sim.model().setVersion("V205");
    }
    void TearDown() override {
        deleteTopLevelWindows();
        Pages::reset();
        platform::setFileDialogHook({});
        platform::setPrintHook({});
        OptionsBench::TearDown();
        resetConfigurationState();
        SessionState::reset();
        Relays::reset();
        language::reset();
    }

    MenuEnvironment session;
};
