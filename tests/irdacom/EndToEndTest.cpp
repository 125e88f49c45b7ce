// The whole infrared path as a user meets it: the IrDA link window creates the stack object by
// its ProgID from a registration store, the library's worker opens a serial port that is the
// near end of a pseudo-terminal, and on the far end a simulated actuator port answers at
// 9600 bit/s (IrLAP, IrLMP, IAS, TinyTP and IrCOMM, with an actuator behind them).
#include <gtest/gtest.h>

#include <QStringList>
#include <chrono>
#include <memory>

#include "app/common/CommDef.h"
#include "app/common/EEPromDatDefs.h"
#include "app/comms/BlockFuncs.h"
#include "app/comms/LinkState.h"
#include "app/comms/CommsLinks.h"
#include "app/links/IrDAComms.h"
#include "app/comms/IrDAStackFactory.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "platform/EventWait.h"
#include "platform/PortMap.h"
#include "platform/SettingsStore.h"
#include "sim/ActuatorSim.h"
#include "sim/IrDAActuatorPeer.h"
#include "sim/PtyPeerRunner.h"
#include "tests/irdacom/RegisteredStack.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

using namespace ZandrellIrDA;

namespace {

constexpr int kPort = 3;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stackLibrary.registered());

        ASSERT_TRUE(runner.isRunning());
        platform::setDevicePathForPort(kPort, runner.devicePath());
        platform::SaveSetting(QStringLiteral("User Information"), QStringLiteral("ConnectChan"), QString::number(kPort));

        resetReceiveState();
        GlobalsAndDefs::reset();  // no actuator version known before the window reads one
        CommsLinks::reset();
        PageOpenFlags::reset();
        UserDefs::reset();
        UserDefs::resetUserTable();
        IrDAStackFactory::reset();  // no test creator: by ProgID, as the program does
        CommDef::LinkMode = 1;
        PageOpenFlags::MenuPageOpen = true;
        IrDAComms::waits = {0, 0, 0, 0};
        IrDAComms::setAlertHook([](const QString&, const QString&, int) {});
        CommsLinks::setSerialLinkFactory([]() -> LinkTransport* { return nullptr; });
    }
    void TearDown() override {
        window.reset();
        IrDAComms::setAlertHook({});
        CommsLinks::reset();
        LinkState::reset();
    }

    QStringList logLines() {
        return window->commsLog().text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    bool waitForLine(const QString& line, int ms) {
        return platform::PumpEvents(ms, [&] { return logLines().contains(line); });
    }

    TempEnvironment env;
    RegisteredStack stackLibrary{env};
    MsgBoxRecorder boxes;
    sim::ActuatorSim actuator;
    sim::IrDAActuatorPeer peer{actuator};
    sim::PtyPeerRunner runner{peer, 9600};
    std::unique_ptr<IrDAComms> window;
};

TEST_F(EndToEnd, TheLinkWindowFindsTheActuatorReadsItsVersionAndSeesTheBeamGo) {
    runner.call([&] {
        actuator.model().setVersion("V217");
        // The actuator keeps a silent link for 3 s (the stack offers up to 40 s).
        peer.behaviour.uaThreshold = 0x01;
    });
    window = std::make_unique<IrDAComms>();
    ASSERT_NE(window->stack(), nullptr) << boxes.texts().join(" | ").toStdString();

    // Discovery names the actuator's port; the window asks for the version, which goes out once
    // the IrCOMM connection stands.
    ASSERT_TRUE(waitForLine(QStringLiteral("Device 'ZR ' Discovered"), 20000)) << logLines().join('\n').toStdString();
    ASSERT_TRUE(platform::PumpEvents(20000, [] { return GlobalsAndDefs::ActuatorSoftwareVersion == "V217"; }))
        << logLines().join('\n').toStdString();
    EXPECT_EQ(CommDef::IrDAStatusText, QStringLiteral("Tazmek ZR/ZRT Actuator Connected"));
    EXPECT_TRUE(waitForLine(QStringLiteral("IrDA Link Established"), 5000));
    bool connected = false;
    runner.call([&] { connected = peer.irCommConnected(); });
    EXPECT_TRUE(connected);

    // The actuator moves out of the beam: the stack reports the interruption, then the link's end.
    runner.call([&] { peer.behaviour.silent = true; });
    EXPECT_TRUE(waitForLine(QStringLiteral("IrDA Beam Interrupted..."), 5000)) << logLines().join('\n').toStdString();
    EXPECT_TRUE(waitForLine(QStringLiteral("Infrared Link Disconnected"), 8000)) << logLines().join('\n').toStdString();
    // The link is lost: one message, which says to log in again.
    EXPECT_TRUE(LinkState::Lost());
    EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});
}

// The beam broken for a moment right after the frame that carries the head of an "EPROM" message
// (the actuator silent for under a second, and for most of the 3 s it keeps a silent link): the
// stack re-polls it every half second and, once it answers, hands on the rest of the message,
// which the block wait takes. The block is read at its first request, whole.
TEST_F(EndToEnd, ABeamBrokenForAMomentInAnEEPROMBlockCostsNoRequest) {
    QByteArray block;  // the image bytes of EEPROM block 1
    runner.call([&] {
        actuator.model().setVersion("V217");
        auto& eeprom = actuator.model().eeprom;
        for (std::size_t i = 0; i < eeprom.size(); ++i) eeprom[i] = std::uint8_t(i * 7 + 3);
        block = QByteArray(reinterpret_cast<const char*>(eeprom.data()) + 128, 128);
        peer.behaviour.uaThreshold = 0x01;  // the actuator keeps a silent link for 3 s
    });
    window = std::make_unique<IrDAComms>();
    ASSERT_NE(window->stack(), nullptr) << boxes.texts().join(" | ").toStdString();
    ASSERT_TRUE(platform::PumpEvents(20000, [] { return GlobalsAndDefs::ActuatorSoftwareVersion == "V217"; }))
        << logLines().join('\n').toStdString();

    for (const int pauseMs : {700, 2500}) {
        SCOPED_TRACE(pauseMs);
        runner.call([&] {
            actuator.clearRequestLog();
            peer.behaviour.interruptAfter = {QByteArray("EPROM"), std::chrono::milliseconds(pauseMs)};
        });
        EXPECT_TRUE(BlockDefsAndFuncs::FetchEEBlock(1)) << logLines().join('\n').toStdString();

        bool interrupted = false;
        QList<QByteArray> requests;
        runner.call([&] {
            interrupted = !peer.behaviour.interruptAfter;
            requests = actuator.requestLog();
        });
        EXPECT_TRUE(interrupted) << "the beam was broken in the message";
        EXPECT_EQ(requests.size(), 1) << "the block was asked for once\n" << logLines().join('\n').toStdString();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(EEPromDatDefs::BlockBuffer.data()) + 1, 128), block);
        EXPECT_FALSE(window->commsLog().text().contains(QStringLiteral("Incomplete message dropped")));
    }
    EXPECT_TRUE(logLines().contains(QStringLiteral("IrDA Beam Interrupted...")));
    EXPECT_FALSE(LinkState::Lost());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(" | ").toStdString();
}

// Unloading the window, as Log Out does, leaves nothing of the link: the stack object is gone, its
// worker thread joined and its serial port closed when the unload returns.
TEST_F(EndToEnd, UnloadLeavesNoStackObjectNoWorkerAndThePortFree) {
    window = std::make_unique<IrDAComms>();
    ASSERT_NE(window->stack(), nullptr) << boxes.texts().join(" | ").toStdString();
    ASSERT_TRUE(waitForLine(QStringLiteral("IrDA Link Established"), 20000)) << logLines().join('\n').toStdString();

    const LoadedStackLibrary library;
    ASSERT_TRUE(library.loaded());
    EXPECT_EQ(library.canUnloadNow(), S_FALSE) << "the link's object and worker are up";

    window->Unload();
    EXPECT_EQ(library.canUnloadNow(), S_OK) << "no stack object, no worker thread";
    EXPECT_TRUE(PortFree(runner.devicePath())) << "the port is closed and no lock of it is left";
}

}  // namespace
