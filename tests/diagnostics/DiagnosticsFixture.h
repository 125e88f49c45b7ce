#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/common/CommDef.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/pages/monitor/ShadowRam.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/LosingLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

// The engineering windows against a simulated actuator in memory: a logged-in session on the
// serial link with short time-outs, message boxes recorded, every request kept.
class DiagnosticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        ShadowRam::reset();
        CommDef::LinkMode = 2;
        CommDef::ConnectMode = 2;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        logIn("Commissioning");
    }
    void TearDown() override {
        CommsLinks::reset();
        ShadowRam::reset();
        resetSessionState();
    }

    static void logIn(const char* type) {
        UserDefs::LoggedInUser = QStringLiteral("Tester");
        UserDefs::CurrentUserType = QString::fromLatin1(type);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Runs `action` from the event loop once the request count reaches n: during the wait that
    // follows the n-th request, as a user's click would come.
    // Requests the actuator ignores (loseWhen) stay ignored.
    void onRequest(int n, std::function<void()> action) {
        link.lose = [n, action = std::move(action), count = 0, before = link.lose](const QByteArray& r) mutable {
            if (++count == n) QTimer::singleShot(0, action);
            return before && before(r);
        };
    }
    // Makes the actuator ignore the requests that match.
    void loseWhen(std::function<bool(const QByteArray&)> matches) { link.lose = std::move(matches); }

    TempEnvironment env;
    sim::ActuatorSim sim;
    LosingLink link{sim};
    MsgBoxRecorder boxes;
};
