// The exchange through a real serial port: a pseudo-terminal with a simulated actuator on the
// far end.
#include <gtest/gtest.h>

#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/SerialPortLink.h"
#include "app/common/GlobalsAndDefs.h"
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
    void TearDown() override { CommsLinks::reset(); }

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

}  // namespace
