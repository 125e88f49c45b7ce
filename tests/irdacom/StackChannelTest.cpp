// The object's channel end to end on a pseudo-terminal: Initialise finds the simulated
// actuator's infrared port by itself, an Output goes out over IrCOMM and the reply comes back
// as receive events; a second object, after the first is released, starts the stack afresh and
// connects again.
#include <gtest/gtest.h>

#include <QByteArray>

#include "sim/ActuatorSim.h"
#include "sim/IrDAActuatorPeer.h"
#include "sim/PtyPeerRunner.h"
#include "tests/irdacom/StackObjectFixture.h"

using namespace ZandrellIrDA;
using namespace irdacom;

namespace {

// Generous bounds for a loaded machine: unloaded, the channel stands about 2 s after
// Initialise (the start-up media-busy wait, the restart's ticks, one discovery, IAS).
constexpr int kConnectMs = 15000;
constexpr int kReplyMs = 5000;

// A request as the program frames it for the actuator: header, five bytes, additive checksum.
QByteArray ActuatorRequest(std::uint8_t function) {
    QByteArray frame("HHC02");
    for (const std::uint8_t b : {function, std::uint8_t(0), std::uint8_t(0), std::uint8_t(0), std::uint8_t(0)})
        frame.append(char(b));
    unsigned sum = 0;
    for (const char c : frame) sum += std::uint8_t(c);
    return frame.append(char(std::uint8_t(sum)));
}

class StackChannelTest : public StackObjectTest {
protected:
    void SetUp() override {
        StackObjectTest::SetUp();
        ASSERT_TRUE(runner.isRunning());
        mapComPort(1, runner.devicePath());
    }
    void TearDown() override {
        // The worker goes before the peer's pty does.
        releaseStack();
        StackObjectTest::TearDown();
    }

    bool seen(std::int16_t code) const {
        for (const SeenEvent& e : sink.seen)
            if (e.code == code) return true;
        return false;
    }
    QByteArray received() const {
        QByteArray all;
        for (const SeenEvent& e : sink.seen) all += e.input;
        return all;
    }
    void initialiseAndConnect() {
        ASSERT_EQ(stack->Initialise(1, DONGLE_TYPE_ESI), S_OK);
        ASSERT_TRUE(settle([this] { return seen(irdaEvConnect); }, kConnectMs));
    }

    sim::ActuatorSim actuator;
    sim::IrDAActuatorPeer peer{actuator};
    sim::PtyPeerRunner runner{peer, 9600};
};

TEST_F(StackChannelTest, AnOutputGoesOutOverIrCommAndItsReplyComesBackAsReceiveEvents) {
    runner.call([&] { actuator.model().setVersion("V217"); });
    initialiseAndConnect();
    ASSERT_FALSE(sink.seen.empty());
    EXPECT_EQ(sink.seen.front().code, irdaEvDiscover);
    EXPECT_EQ(sink.seen.front().deviceName, QStringLiteral("ZR "));

    const QByteArray request = ActuatorRequest(0x0B);  // version
    ASSERT_EQ(stack->put_Output(Variant::fromBytes(request)), S_OK);
    ASSERT_TRUE(settle([this] { return received().size() >= 12; }, kReplyMs));

    QByteArray taken;
    runner.call([&] {
        for (const QByteArray& d : peer.irCommData()) taken += d;
    });
    EXPECT_EQ(taken, request);
    EXPECT_EQ(received().left(5), "ZR201");
    EXPECT_EQ(received().mid(7, 4), "V217");
    for (const SeenEvent& e : sink.seen) {
        if (e.code == irdaEvReceive) {
            EXPECT_EQ(e.count, e.input.size());
        }
    }
}

TEST_F(StackChannelTest, ASecondObjectAfterTheFirstIsReleasedConnectsAgain) {
    initialiseAndConnect();
    releaseStack();

    stack = CIrDAStack::Create();
    sink.seen.clear();
    ASSERT_EQ(stack->Advise(&sink, &cookie), S_OK);
    initialiseAndConnect();
    ASSERT_EQ(stack->put_Output(Variant::fromBytes(ActuatorRequest(0x0B))), S_OK);
    ASSERT_TRUE(settle([this] { return received().size() >= 12; }, kReplyMs));
    EXPECT_EQ(received().left(5), "ZR201");
}

// The link window restarts the link by releasing its object and creating another. Each release
// closes the link while the worker still runs: the actuator gets one DISC and is free at once,
// and each new object connects again.
TEST_F(StackChannelTest, ReleaseAndReCreateTwentyTimesConnectsEachTimeWithOneDiscAtEachRelease) {
    const auto discs = [this] {
        int n = 0;
        runner.call([&] {
            for (const QByteArray& f : peer.framesReceived())
                if (f.size() >= 2 && std::uint8_t(f[1]) == 0x53) ++n;
        });
        return n;
    };
    for (int round = 1; round <= 20; ++round) {
        if (round > 1) {
            stack = CIrDAStack::Create();
            sink.seen.clear();
            ASSERT_EQ(stack->Advise(&sink, &cookie), S_OK);
        }
        initialiseAndConnect();
        releaseStack();
        EXPECT_EQ(discs(), round) << "round " << round;
        bool stillConnected = true;
        runner.call([&] { stillConnected = peer.connected(); });
        EXPECT_FALSE(stillConnected) << "round " << round << ": the actuator is free at once";
    }
}

TEST_F(StackChannelTest, ASecondObjectIsRefusedAndItsReleaseLeavesTheLiveLinkAlone) {
    initialiseAndConnect();

    IIrDAStack* second = CIrDAStack::Create();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Initialise(2, DONGLE_TYPE_ESI), IRDA_E_FAILED);
    EXPECT_EQ(takeError(second).section('|', 0, 0), QStringLiteral("Could not initialise the app??"));
    second->Release();

    // The stack the first object started still runs its link.
    ASSERT_EQ(stack->put_Output(Variant::fromBytes(ActuatorRequest(0x0B))), S_OK);
    ASSERT_TRUE(settle([this] { return received().size() >= 12; }, kReplyMs));
    EXPECT_EQ(received().left(5), "ZR201");
}

}  // namespace
