#pragma once
// The serial link window as the exchange brings it up, on a pseudo-terminal with a simulated
// actuator at its far end: a fresh session, the main menu open, the window's port mapped to the
// pty. Each test file gives its own port number, so that the files never share a device.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/common/CommDef.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkState.h"
#include "app/comms/ModemDialling.h"
#include "app/links/Comms.h"
#include "platform/PortMap.h"
#include "sim/ActuatorSim.h"
#include "sim/PtyPeerRunner.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

class SerialLinkWindowBench : public ::testing::Test {
protected:
    explicit SerialLinkWindowBench(int port) : port_(port) {}

    void SetUp() override {
        resetSessionState();
        ModemDialling::reset();
        PageOpenFlags::MenuPageOpen = true;
        CommDef::LinkMode = 3;  // the serial port without modem handling
        CommDef::ConnectChan = std::int16_t(port_);
        ASSERT_TRUE(runner.isRunning());
        platform::setDevicePathForPort(port_, runner.devicePath());
        Comms::InstallAsSerialLink();
    }
    void TearDown() override {
        delete Comms::loadedWindow();
        deleteUnloaded();
        CommsLinks::reset();
        LinkState::reset();
        UserDefs::reset();
    }

    // A window that unloaded itself is deleted later, as the event loop would.
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static void logIn(const char* type) {
        UserDefs::CurrentUserType = QLatin1String(type);
        UserDefs::LoggedInUser = UserDefs::CurrentUserType.isEmpty() ? QString() : QStringLiteral("someone");
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    sim::ActuatorSim sim;
    sim::PtyPeerRunner runner{sim};

private:
    int port_;
};
