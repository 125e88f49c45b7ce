// The application channel over the whole stack and the simulated actuator's infrared port:
// the restart after Initialise, discovery on every tick until a device answers, a request sent
// as one IrCOMM data frame, received bytes delivered (at most 60 at a time), and a reply that
// arrives before the channel has seen its own request go out.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include "layers/AppChannel.h"
#include "layers/ClientEvents.h"
#include "layers/IrComm.h"
#include "layers/PollTable.h"
#include "layers/Timebase.h"
#include "tests/irdastack/StackHarness.h"
#include "tests/support/Bytes.h"

using namespace irda;

namespace {


// A request as the program frames it for the actuator: header, five bytes, additive checksum.
QByteArray ActuatorRequest(std::uint8_t function, std::uint8_t p6 = 0, std::uint8_t p7 = 0) {
    QByteArray frame("HHC02");
    for (const std::uint8_t b : {function, p6, p7, std::uint8_t(0), std::uint8_t(0)}) frame.append(char(b));
    unsigned sum = 0;
    for (const char c : frame) sum += std::uint8_t(c);
    return frame.append(char(std::uint8_t(sum)));
}

// What a fresh actuator answers to a request.
QByteArray AnswerOf(const QByteArray& request) {
    sim::ActuatorSim reference;
    QByteArray answer;
    reference.setOutput([&answer](const QByteArray& bytes) { answer += bytes; });
    reference.receive(request);
    return answer;
}

class AppChannelTest : public irdatest::ActuatorPortHarness {
protected:
    void SetUp() override {
        ActuatorPortHarness::SetUp();
        App::deliver = [this](const std::uint8_t* bytes, int count) {
            deliveries.append(QByteArray(reinterpret_cast<const char*>(bytes), count));
        };
    }

    AppChannel& channel() { return App::channel; }
    IrCommClient& irComm() { return IrComm::client; }

    // As Initialise does it: the stack, the channel, its poll, then the start state.
    void initialise() {
        startStack();
        ASSERT_EQ(InitApp(), 1);
        ASSERT_EQ(RegisterPoll(PollApp), 1);
        RestartApp();
    }

    // Initialise, and the restart's empty request sent to the actuator found.
    void initialiseAndConnect() {
        initialise();
        ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kConnected; }, 5000));
        runFor(50);
    }

    void output(const QByteArray& bytes) { HandOverRequest(bytePointer(bytes), int(bytes.size())); }

    QByteArray received() const {
        QByteArray all;
        for (const QByteArray& d : deliveries) all += d;
        return all;
    }

    // Discoveries the stack finished: its final XID commands (slot 0xFF).
    int discoveries() const {
        int count = 0;
        for (const QByteArray& f : peer.framesReceived())
            if (f.size() > 12 && std::uint8_t(f[1]) == 0x3F && std::uint8_t(f[12]) == 0xFF) ++count;
        return count;
    }

    QList<QByteArray> deliveries;
};

TEST_F(AppChannelTest, InitialiseRestartsIrCommThenDiscoversOnEveryTickUntilADeviceAnswers) {
    peer.behaviour.silent = true;  // nobody in range yet
    initialise();
    EXPECT_EQ(channel().state, AppState::kRestart);
    EXPECT_TRUE(IsLsapRegistered(&irComm().endpoint));

    // First tick: the client is closed (released: it has no link); second: reopened.
    ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kReopen; }, kAppTickMs + 5));
    EXPECT_FALSE(IsLsapRegistered(&irComm().endpoint));
    ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kSendPending; }, kAppTickMs + 5));
    EXPECT_TRUE(IsLsapRegistered(&irComm().endpoint));

    output("hello");
    runFor(3000);
    EXPECT_GE(discoveries(), 3);
    EXPECT_EQ(channel().state, AppState::kSendPending);
    EXPECT_TRUE(clientEvents.empty());

    peer.behaviour.silent = false;
    ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kConnected; }, 5000));
    EXPECT_EQ(clientEventCodes(), (std::vector<std::int16_t>{kClientEvDiscover, kClientEvConnect}));
    EXPECT_EQ(peer.irCommData(), QList<QByteArray>{"hello"});
}

TEST_F(AppChannelTest, TheRestartSendsAnIrCommFrameWithoutUserData) {
    initialiseAndConnect();
    EXPECT_TRUE(peer.irCommConnected());
    // IrCOMM data PDU from our selector 2 to the actuator's 5: credit byte, parameter length 0.
    EXPECT_TRUE(peer.payloadsTaken().contains(hexBytes("05 02 00 00")));
    EXPECT_TRUE(peer.irCommData().isEmpty());
}

TEST_F(AppChannelTest, AnOutputReachesThePeerAsOneDataFrameAtTheNextTick) {
    initialiseAndConnect();
    const std::uint32_t start = GetTickMs();
    output("12345");
    // The next tick hands it to IrCOMM...
    ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kSending; }, kAppTickMs + 5));
    // ...and IrLAP sends it at its next poll of the peer (at most its idle pause later).
    ASSERT_TRUE(runUntil([this] { return !peer.irCommData().isEmpty(); }, 600));
    EXPECT_LE(GetTickMs() - start, 2 * kAppTickMs + 460);
    EXPECT_EQ(peer.irCommData(), QList<QByteArray>{"12345"});
    EXPECT_EQ(peer.payloadsTaken().last().mid(3), hexBytes("00") + "12345");
    ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kConnected; }, 1000));
}

// The connected channel does nothing at its tick, so a worker need not wake for it. A request
// handed over after ticks nobody woke for still goes at the tick's phase, not at once: as if
// every tick had been handled on time.
TEST_F(AppChannelTest, TicksTheChannelIgnoresNeedNoWakeUpAndARequestStillWaitsForTheTick) {
    initialiseAndConnect();
    ASSERT_EQ(channel().state, AppState::kConnected);
    EXPECT_FALSE(AppTickMatters());
    const std::uint32_t lastTick = channel().tickTimer.start;  // ticks are handled on time here

    AdvanceTick(2 * kAppTickMs + 40);  // a worker asleep through two ticks
    output("late");
    EXPECT_TRUE(AppTickMatters());
    pass();
    EXPECT_EQ(channel().state, AppState::kSendPending) << "not sent at once";
    ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kSending; }, kAppTickMs + 5));
    // The harness moves time on by a millisecond after each pass: the sending pass ran at
    // GetTickMs() - 1.
    EXPECT_EQ((GetTickMs() - 1 - lastTick) % kAppTickMs, 0u) << "sent on the tick's phase";
}

TEST_F(AppChannelTest, AnOutputNotSentYetIsReplacedByTheNextOne) {
    initialiseAndConnect();
    output("first");
    output("second");
    ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kConnected && !peer.irCommData().isEmpty(); }, 2000));
    runFor(500);
    EXPECT_EQ(peer.irCommData(), QList<QByteArray>{"second"});
}

TEST_F(AppChannelTest, RepliesAreDeliveredInChunksOfAtMostSixtyBytes) {
    initialiseAndConnect();
    // A data-logger block: the 12-byte reply, then a "BLOCK" message, more than one frame's worth.
    const QByteArray request = ActuatorRequest(0x2A, 0, 0);
    const QByteArray answer = AnswerOf(request);
    ASSERT_GT(answer.size(), 2 * kAppBufferSize);
    output(request);
    ASSERT_TRUE(runUntil([&] { return received().size() >= answer.size(); }, 5000));
    runFor(500);
    EXPECT_EQ(received(), answer);
    for (const QByteArray& d : deliveries) EXPECT_LE(d.size(), kAppBufferSize);
}

TEST_F(AppChannelTest, BytesThatArriveBeforeTheRequestIsSentAreDeliveredOnceItIs) {
    // The peer returns no credit: after the restart's frame the stack may send nothing.
    peer.settings.grantCredit = false;
    initialiseAndConnect();
    ASSERT_EQ(irComm().endpoint.sendCredit, 0);

    output("request");
    ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kSending; }, kAppTickMs + 5));
    // An answer comes in while the request waits for credit: it stays in the ring, and the
    // peer gets no credit for more.
    peer.queueIFrame(hexBytes("02 05 00 00") + "hello");
    ASSERT_TRUE(runUntil([this] { return irComm().ring.count == 5; }, 2000));
    runFor(500);
    EXPECT_TRUE(deliveries.isEmpty());
    EXPECT_EQ(irComm().creditOutstanding, 0);

    // A credit from the peer lets the request go; once it is done the ring is delivered.
    peer.queueIFrame(hexBytes("02 05 01"));
    ASSERT_TRUE(runUntil([this] { return channel().state == AppState::kConnected; }, 2000));
    EXPECT_EQ(received(), "hello");
    EXPECT_EQ(irComm().ring.count, 0);
    EXPECT_EQ(irComm().creditOutstanding, 1);
    EXPECT_EQ(peer.irCommData(), QList<QByteArray>{"request"});
}

TEST_F(AppChannelTest, CloseAppLinkEndsTheLink) {
    initialiseAndConnect();
    CloseAppLink();
    EXPECT_EQ(irComm().state, IrCommState::kClosing);
    ASSERT_TRUE(runUntil([this] { return !IsLsapRegistered(&irComm().endpoint); }, 5000));
    EXPECT_EQ(clientEventCodes().back(), kClientEvDisconnect);
}

}  // namespace
