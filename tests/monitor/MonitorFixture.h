#pragma once
// The event monitor page against the simulated actuator in memory: a commissioning user logged
// in on the serial link, short waits, and the page opened on a clock the test moves.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/common/CommDef.h"
#include "app/common/JumpDat.h"
#include "app/common/SpoolDefs.h"
#include "app/common/TorqueDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/pages/monitor/frmSpool.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/LosingLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

class MonitorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        TorqueDefs::reset();
        JumpDat::reset();
        SpoolDefs::reset();
        CommDef::ConnectMode = 1;
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        UserDefs::CurrentUserType = QStringLiteral("Commissioning");
        UserDefs::LoggedInUser = QStringLiteral("Ann");
    }
    void TearDown() override {
        CommsLinks::reset();
        SpoolDefs::reset();
    }

    // The page shown, its clock the test's and its data timer ticked by the test alone.
    std::unique_ptr<frmSpool> openPage() {
        auto page = std::make_unique<frmSpool>();
        page->show();
        page->tickClock = [this] { return nowMs; };
        page->tmrCheckForData->setInterval(60 * 60 * 1000);
        return page;
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    TempEnvironment env;
    sim::ActuatorSim sim;
    LosingLink link{sim};
    MsgBoxRecorder boxes;
    qint64 nowMs = 1000;
};
