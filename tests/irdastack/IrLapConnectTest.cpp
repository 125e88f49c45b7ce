// Connection set-up: SNRM/UA as the primary, with the negotiated disconnect threshold, and as
// the secondary.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "layers/IrLapFrames.h"
#include "layers/IrLapInternal.h"
#include "layers/LapUpperHooks.h"
#include "layers/Random.h"
#include "layers/Timebase.h"
#include "tests/irdastack/StackHarness.h"

using namespace irda;
using irdatest::LineFrame;

namespace {

using irdatest::Address;

using ConnectTest = irdatest::StackHarness;

// The peer is told to answer with threshold 0x01. Waiting for exactly two stack frames, the SNRM
// and the first poll, stops the run before further polls can disturb the frame list checked below.
TEST_F(ConnectTest, SnrmAnsweredByUaBringsTheLinkUpAsPrimary) {
    startStack();
    peer.behaviour.uaThreshold = 0x01;
    ASSERT_EQ(RequestConnect(peer.deviceAddress), kLapAccepted);
    ASSERT_TRUE(runUntil([this] { return stackFrames().size() == 2; }, 1000));

    const QList<LineFrame> frames = stackFrames();
    // The stack draws the connection address, so the test reads it back. It must be even, because
    // the low bit marks a command (see ca | 1 below), and it must be neither 0 nor the broadcast
    // address 0xFE.
    const std::uint8_t ca = lap().connectionAddress;
    EXPECT_EQ(ca & 1, 0);
    EXPECT_NE(ca, 0);
    EXPECT_NE(ca, 0xFE);
    // The SNRM goes to the broadcast address with the command bit set (0xFF), since the new
    // address is not yet agreed; it carries that address just before the negotiation list. The
    // list ends with threshold 0xFF, so the 0x01 found afterwards comes from the UA.
    EXPECT_EQ(frames[0].bytes, QByteArray::fromHex("ff93") + Address(lap().deviceAddress) + Address(peer.deviceAddress) +
                                   char(ca) + QByteArray::fromHex("010102820101830101840101850180860103" "0801ff"));
    // The first poll, with the poll bit, from the primary.
    EXPECT_EQ(frames[1].bytes, QByteArray() + char(ca | 1) + char(0x11));
    EXPECT_EQ(lap().state, LapState::NrmPrimary);
    EXPECT_TRUE(lap().connected);
    EXPECT_TRUE(lap().primary);
    EXPECT_EQ(lap().thresholdValue, 0x01);
    EXPECT_EQ(lap().disconnectTimeMs, 3000u);
    EXPECT_EQ(broadcasts, std::vector<std::uint8_t>{LsapEventType::kLinkConnected});
}

// The highest set bit decides the time: 0x3F has bit 5 on top and gives 25000 ms, while 0x80 and
// 0xFF share bit 7 and give 40000 ms. With no bit set, 0x00 falls back to the 3000 ms of 0x01.
struct ThresholdCase {
    std::uint8_t value;
    std::uint32_t disconnectMs;
};

class ThresholdTest : public irdatest::StackHarness, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ThresholdTest, NegotiatedThresholdGivesTheDisconnectTime) {
    connectAsPrimary(GetParam().value);
    EXPECT_EQ(lap().thresholdValue, GetParam().value);
    EXPECT_EQ(lap().disconnectTimeMs, GetParam().disconnectMs);
}

INSTANTIATE_TEST_SUITE_P(ByHighestBit, ThresholdTest,
                         ::testing::Values(ThresholdCase{0x01, 3000}, ThresholdCase{0x3F, 25000},
                                           ThresholdCase{0xFF, 40000}, ThresholdCase{0x00, 3000},
                                           ThresholdCase{0x02, 8000}, ThresholdCase{0x80, 40000}));

TEST_F(ConnectTest, WithoutAUaFromOurAddressTheAttemptEndsAfter500Ms) {
    startStack();
    peer.behaviour.silent = true;
    ASSERT_EQ(RequestConnect(peer.deviceAddress), kLapAccepted);
    runFor(100);
    // The SNRM must be out before this point: its tick starts the measured wait, and the
    // connection address used below has been drawn by then.
    const std::uint32_t snrmSent = stackFrames().at(0).tick;
    // A UA on another connection address is not for us.
    const QByteArray ua = QByteArray() + char(lap().connectionAddress ^ 0x02) + char(0x73) + Address(peer.deviceAddress) +
                          Address(lap().deviceAddress) + sim::IrDAPeerSim::negotiationList(0x01);
    peer.sendFrame(ua);
    ASSERT_TRUE(runUntil([this] { return !linkDownTicks.empty(); }, 1000));
    // The wait may not end early. The 20 ms above it allow for the passes needed to notice that it
    // has run out.
    EXPECT_GE(linkDownTicks[0] - snrmSent, kUaWaitMs);
    EXPECT_LT(linkDownTicks[0] - snrmSent, kUaWaitMs + 20);
    EXPECT_EQ(lap().state, LapState::Ndm);
    EXPECT_FALSE(lap().connected);
    // After a failed attempt the stack must listen for broadcast frames again, or it would miss
    // later traffic from stations without a link.
    EXPECT_EQ(lap().addressFilter, kBroadcastConnection);
    EXPECT_EQ(stackFrames().size(), 1);  // one SNRM per request
    EXPECT_TRUE(broadcasts.empty());
}

TEST_F(ConnectTest, ConnectionAddressIsDrawnAgainWhenItComesOutAsBroadcastOrZero) {
    // Seeds whose next draw gives 0xFE (254 mod 255) and 0 (0 or 1 mod 255).
    auto seedBefore = [](auto wanted) {
        // The loop covers the whole 16-bit seed range. The product stays below 2^32, so the cast
        // simply keeps the low 16 bits; seed 0, for example, gives 13849, which is 79 mod 255.
        for (std::uint32_t s = 0; s < 65536; ++s) {
            const std::uint16_t next = std::uint16_t(s * 25173 + 13849);
            if (wanted(next % 255)) return std::uint16_t(s);
        }
        // Not reached with the two conditions below: an odd multiplier permutes the 16-bit values,
        // so each possible next value comes from some seed.
        return std::uint16_t(0);
    };
    const std::vector<std::uint16_t> seeds = {seedBefore([](int r) { return r == 254; }),
                                              seedBefore([](int r) { return r <= 1; })};
    for (std::uint16_t seed : seeds) {
        Random::seed = seed;
        const std::uint8_t drawn = DrawConnectionAddress();
        EXPECT_NE(drawn, 0xFE) << seed;
        EXPECT_NE(drawn, 0) << seed;
        EXPECT_EQ(drawn & 1, 0) << seed;
        // The right side is the seed after a single draw. A different seed shows that the unusable
        // value led to another draw instead of being patched.
        EXPECT_NE(Random::seed, std::uint16_t(seed * 25173 + 13849)) << "drawn only once from " << seed;
    }
}

// --- The stack as the secondary ---

struct SnrmCase {
    const char* what;
    enum { ToUs, ToEveryone, ToAnother } destination;
    // An empty value makes the peer's SNRM offer no threshold, and the UA is then expected to
    // carry 0xFF.
    std::optional<std::uint8_t> offered;
    std::uint8_t answered;  // the threshold value in the UA
};

class SecondaryUaTest : public irdatest::StackHarness, public ::testing::WithParamInterface<SnrmCase> {};

TEST_P(SecondaryUaTest, SnrmForUsIsAnsweredWithUaCarryingTheOfferedThreshold) {
    const SnrmCase& c = GetParam();
    startStack();
    // 0xFFFFFFFF addresses every station. Adding 1 to our own address gives one that is certain to
    // differ from it.
    const std::uint32_t to = c.destination == SnrmCase::ToUs         ? lap().deviceAddress
                             : c.destination == SnrmCase::ToEveryone ? 0xFFFFFFFF
                                                                     : lap().deviceAddress + 1;
    peer.sendSnrm(to, 0x42, c.offered);
    runFor(200);
    const QList<LineFrame> frames = stackFrames();
    // An SNRM for another station must leave no trace: no answer and no state change. The answered
    // value of that case is not looked at.
    if (c.destination == SnrmCase::ToAnother) {
        EXPECT_TRUE(frames.isEmpty());
        EXPECT_EQ(lap().state, LapState::Ndm);
        EXPECT_FALSE(lap().connected);
        return;
    }
    ASSERT_EQ(frames.size(), 1);
    // The UA is a response, so it carries 0x42 without the command bit, unlike frames from the
    // primary, which would start with 0x43.
    EXPECT_EQ(frames[0].bytes, QByteArray::fromHex("4273") + Address(lap().deviceAddress) + Address(peer.deviceAddress) +
                                   sim::IrDAPeerSim::negotiationList(c.answered));
    EXPECT_EQ(lap().state, LapState::NrmSecondary);
    EXPECT_EQ(lap().addressFilter, 0x42);
    EXPECT_EQ(lap().disconnectTimeMs, DisconnectTimeFor(c.answered));
    EXPECT_EQ(broadcasts, std::vector<std::uint8_t>{LsapEventType::kLinkUp});
    EXPECT_TRUE(peer.connected());
}

INSTANTIATE_TEST_SUITE_P(Snrm, SecondaryUaTest,
                         ::testing::Values(SnrmCase{"threshold 0x3F offered", SnrmCase::ToUs, 0x3F, 0x3F},
                                           SnrmCase{"no threshold offered", SnrmCase::ToUs, std::nullopt, 0xFF},
                                           SnrmCase{"to every station", SnrmCase::ToEveryone, 0x01, 0x01},
                                           SnrmCase{"to another station", SnrmCase::ToAnother, 0x01, 0}));

TEST_F(ConnectTest, WithoutAFirstPollWithin1500MsTheAcceptedLinkIsDropped) {
    startStack();
    peer.sendSnrm(lap().deviceAddress, 0x42, 0x01);
    ASSERT_TRUE(runUntil([this] { return !stackFrames().isEmpty(); }, 200));
    // The wait for the first poll is measured from the UA. The peer sends no poll here, so nothing
    // but that timer can end the link.
    const std::uint32_t uaSent = stackFrames()[0].tick;
    ASSERT_TRUE(runUntil([this] { return !linkDownTicks.empty(); }, 2000));
    EXPECT_GE(linkDownTicks[0] - uaSent, kFirstPollWaitMs);
    EXPECT_LT(linkDownTicks[0] - uaSent, kFirstPollWaitMs + 20);
    EXPECT_EQ(lap().state, LapState::Ndm);
    EXPECT_TRUE(lap().mediumBusy);
}

}  // namespace
