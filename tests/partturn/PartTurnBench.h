#pragma once
#include <QAbstractButton>
#include <QTest>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/UserDefs.h"
#include "app/session/Pages.h"
#include "platform/FileDialogs.h"
#include "platform/Printing.h"
#include "sim/OptionCardDemo.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/options/OptionsBench.h"
#include "tests/support/TopLevelWindows.h"

// A logged-in session on a part-turn actuator simulated in memory: its drive module on channel 5.
class PartTurnBench : public OptionsBench {
protected:
    void SetUp() override {
        OptionsBench::SetUp();
        language::SelectLanguage(1);
        CommDef::ConnectMode = 1;
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
        sim.model().setVersion("V205");
        sim.model().fillDemoConfiguration();
        sim::FitPartTurnDrive(sim.model());
    }
    void TearDown() override {
        deleteTopLevelWindows();
        Pages::reset();
        platform::setFileDialogHook({});
        platform::setPrintHook({});
        OptionsBench::TearDown();
        resetConfigurationState();
        SessionState::reset();
        language::reset();
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The requests of one function code, as "53:55" (code in hex, byte 6 in decimal).
    QStringList requestsOf(const char* function) const {
        QStringList out;
        for (const QString& r : requests())
            if (r.startsWith(QLatin1String(function) + QLatin1Char(':'))) out << r;
        return out;
    }

    MenuEnvironment session;
};
