#pragma once
// The torque profile page against a simulated actuator in memory.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTest>

#include "app/common/CommDef.h"
#include "app/common/Language.h"
#include "app/comms/CommsLinks.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "platform/Printing.h"
#include "sim/ActuatorSim.h"
#include "sim/ActuatorTorqueProfile.h"
#include "tests/support/CommsState.h"
#include "tests/support/LosingLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/TopLevelWindows.h"

namespace torquetest {

// A profile with negative coefficients, the opening profile on and the closing one off.
inline sim::TorqueProfileBytes actuatorProfile() {
    sim::TorqueProfileBytes p;
    p.openQuadratic = -5;
    p.openLinear = 7;
    p.openConstant = 30;
    p.openStall = 4;
    p.closeQuadratic = 12;
    p.closeLinear = -128;
    p.closeConstant = -2;
    p.closeStall = 97;
    p.closeTorque = 60;        // flat 60 %: closing profile off
    p.openTorque = 128 + 35;   // profile on, minimum 35 %
    return p;
}

class TorqueProfilePage : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        resetConfigurationState();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // labels and files must not follow it
        // The texts the page reads from the language file.
        for (const auto& [index, text] : {std::pair{181, "Comms Error!"}, {198, "Save File As"}, {199, "Saving file..."},
                                          {265, "Saved"}, {266, "File Not Saved"}, {294, "Print window?"},
                                          {295, "Print Window?"}, {296, "Cannot print"}})
            language::LangText[std::size_t(index)] = QString::fromLatin1(text);
        CommDef::ConnectMode = 1;
        CommDef::LinkMode = 2;
        settingsReadOverThisLink();
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        sim.model().setVersion("V205");
        sim.model().fillDemoConfiguration();
    }
    void TearDown() override {
        deleteTopLevelWindows();
        CommsLinks::reset();
        platform::setPrintHook({});
        QLocale::setDefault(QLocale::c());
        language::reset();
        resetConfigurationState();
        resetSessionState();
    }

    frmTorqueProfile* openPage(const char* userType = "Tazmek Service") {
        UserDefs::CurrentUserType = QString::fromLatin1(userType);
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        auto* page = new frmTorqueProfile;
        page->show();
        return page;
    }
    // The page with the actuator's profile read over the link: what it shows may be sent.
    frmTorqueProfile* openPageAndGet() {
        frmTorqueProfile* page = openPage();
        click(page->cmdGetFromZR);
        return page;
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    TempEnvironment env;
    sim::ActuatorSim sim;
    LosingLink link{sim};
    MsgBoxRecorder boxes;
};

}  // namespace torquetest
