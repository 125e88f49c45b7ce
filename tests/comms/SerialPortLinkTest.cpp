// The exchange through a real serial port: a pseudo-terminal with a simulated actuator on the
// far end.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/LinkState.h"
#include "app/comms/SerialPortLink.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/config/ConfigFetch.h"
#include "sim/ActuatorSim.h"
#include "sim/PtyPeerRunner.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

class SerialPort : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 25;
        ASSERT_TRUE(runner.isRunning());
        ASSERT_TRUE(link.open(runner.devicePath())) << link.errorString().toStdString();
        CommsLinks::setSerialLinkFactory([this] { return &link; });
    }
    void TearDown() override {
        CommsLinks::reset();
        LinkState::reset();
    }

    sim::ActuatorSim sim;
    sim::PtyPeerRunner runner{sim};
    SerialPortLink link;
    MsgBoxRecorder boxes;
};

TEST_F(SerialPort, RequestsAndRepliesCrossThePort) {
    EXPECT_TRUE(link.linesReady()) << "a pseudo-terminal has no modem lines and counts as ready";
    CommFuncs::GetSoftwareVersion();
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
    EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("V205"));

    ASSERT_TRUE(CommFuncs::PokeUserRam3Bytes(0x123, 7, 8, 9));
    std::uint8_t b0 = 0, b1 = 0, b2 = 0;
    ASSERT_TRUE(CommFuncs::PeekUserRam3Bytes(0x123, b0, b1, b2));
    EXPECT_EQ((std::array<int, 3>{b0, b1, b2}), (std::array<int, 3>{7, 8, 9}));

    const auto log = runner.requestLog();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], QByteArray::fromHex("48484330320B0000000040"));
    EXPECT_TRUE(link.log().text().contains(QStringLiteral("GET_SOFTWARE_VER 0B")));
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(SerialPort, ARepliesSplitAcrossReadsAndNoiseStillDecode) {
    runner.call([this] {
        sim.faults().splitSize = 3;
        sim.faults().strayBeforeNextReply = "\x07xy";
    });
    FuncRequest r = MakeRequest(0x0B);
    EXPECT_TRUE(ZRfunc(r));
    EXPECT_TRUE(link.log().text().contains(QStringLiteral("%\r\n7\r\n")));
}

TEST_F(SerialPort, AClosedPortRefusesTheRequest) {
    link.close();
    FuncRequest r = MakeRequest(0x0B);
    EXPECT_FALSE(ZRfunc(r));
    EXPECT_EQ(boxes.texts(), QStringList{"Error 2203: ZRfunc found port not open"});
    EXPECT_FALSE(link.linesReady());
}

// The line pauses 2.5 s part way through a message, well within the 6 s reply wait, as a link
// layer recovering by itself pauses (the USB adaptor's IrLAP, an error-correcting modem), and then
// the rest comes: the message joins, and the read of the four EEPROM blocks asks each block once.
TEST_F(SerialPort, AMessageThatPausesWithinItsWaitJoinsAndNothingIsAskedTwice) {
    const struct {
        const char* name;
        int passing;  // bytes that go out before the pause
    } rows[] = {{"the reply", 6}, {"the EPROM message", 12 + 60}};
    CommDef::CommsTimeout = 300;
    QByteArray image;
    runner.call([&] {
        auto& eeprom = sim.model().eeprom;
        for (std::size_t i = 0; i < eeprom.size(); ++i) eeprom[i] = std::uint8_t(i * 5 + 1);
        image = QByteArray(reinterpret_cast<const char*>(eeprom.data()), 512);
    });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EEPromDatDefs::EEPROMImage = {};
        runner.call([&] {
            sim.clearRequestLog();
            sim.faults().pauseOutputAfter = row.passing;
            sim.faults().pauseMs = 2500;
        });
        EXPECT_EQ(FetchEEPROMStrings(), ConfigFetchResult::Success);

        bool paused = false;
        runner.call([&] { paused = !sim.faults().pauseOutputAfter; });
        EXPECT_TRUE(paused);
        QStringList blocks;
        for (const QByteArray& request : runner.requestLog())
            if (std::uint8_t(request[5]) == 0x0C) blocks << QString::number(std::uint8_t(request[6]));
        EXPECT_EQ(blocks, QStringList({"0", "1", "2", "3"}));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(EEPromDatDefs::EEPROMImage.data()), 512), image);
        EXPECT_FALSE(link.log().text().contains(QStringLiteral("Incomplete message dropped")));
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    }
}

}  // namespace

namespace {

// The device goes away while a request waits for its reply (a USB adaptor pulled out): the port's
// error marks the link lost, the exchange ends at once instead of after its time-out and retries,
// the user gets one message that says to log in again, and nothing more is sent.
TEST_F(SerialPort, ADeviceThatGoesAwayEndsTheExchangeAtOnceWithOneMessage) {
    CommDef::CommsTimeout = 300;  // 6 s a try, 3 tries: an exchange that waited would take 18 s
    CommDef::CommsRetries = 3;
    runner.call([this] { sim.faults().silentRequests = 1; });
    QTimer::singleShot(100, [this] { runner.hangUp(); });

    QElapsedTimer clock;
    clock.start();
    FuncRequest r = MakeRequest(0x0B);
    EXPECT_FALSE(ZRfunc(r));
    EXPECT_LT(clock.elapsed(), 6000) << "ended within one reply wait of the loss";

    EXPECT_TRUE(LinkState::Lost());
    EXPECT_FALSE(link.portOpen()) << "the dead port is closed";
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.contains(QStringLiteral("Log In again")));
    EXPECT_EQ(runner.requestLog().size(), 1) << "no retry went out";
    EXPECT_TRUE(link.log().text().contains(QStringLiteral("Link lost: ")));

    // The same action's next request fails at once, silently: its message was given.
    FuncRequest again = MakeRequest(0x0B);
    EXPECT_FALSE(ZRfunc(again));
    EXPECT_EQ(boxes.messages.size(), 1u);

    // The next action is told again, once, and still nothing goes out.
    platform::NextUserAction();
    EXPECT_FALSE(ZRfunc(again));
    EXPECT_FALSE(CommFuncs::PokeUserRam3Bytes(0x123, 1, 2, 3));
    EXPECT_EQ(boxes.messages.size(), 2u);

    // A new log-in starts whole.
    LinkState::Clear();
    EXPECT_FALSE(LinkState::Lost());
}

TEST(LinkLossErrors, OnlyErrorsThatEndTheLinkCount) {
    using E = QSerialPort::SerialPortError;
    for (E e : {E::ReadError, E::WriteError, E::ResourceError}) EXPECT_FALSE(LinkState::LossForPortError(e).isEmpty()) << e;
    for (E e : {E::NoError, E::OpenError, E::DeviceNotFoundError, E::PermissionError, E::TimeoutError, E::NotOpenError})
        EXPECT_TRUE(LinkState::LossForPortError(e).isEmpty()) << e;
}

}  // namespace
