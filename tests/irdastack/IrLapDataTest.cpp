// Data transfer and the ends of a link in the normal response mode, window of one frame.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "layers/IrLapFrames.h"
#include "layers/LapTimer.h"
#include "layers/LapUpperHooks.h"
#include "layers/Timebase.h"
#include "tests/irdastack/StackHarness.h"

using namespace irda;
using irdatest::LineFrame;

namespace {

// The connection address is byte 0 and the control field byte 1, so a frame needs at least two
// bytes here.
std::uint8_t Control(const LineFrame& f) { return std::uint8_t(f.bytes[1]); }
// A clear low bit marks an I-frame; supervisory and unnumbered frames such as RR (0x11) have it
// set.
bool IsIFrame(const LineFrame& f) { return (Control(f) & 0x01) == 0; }
// N(s) sits in bits 1 to 3 and therefore counts modulo 8. Control 0x32 gives 0x19 after the shift
// and 1 after the mask.
std::uint8_t Ns(const LineFrame& f) { return (Control(f) >> 1) & 7; }

QList<LineFrame> IFrames(const QList<LineFrame>& frames) {
    QList<LineFrame> is;
    for (const LineFrame& f : frames)
        if (IsIFrame(f)) is.append(f);
    return is;
}

// The stack's frame that came right after the given peer frame.
std::optional<LineFrame> AnswerTo(const QList<LineFrame>& line, const LineFrame& peerFrame) {
    // Bytes alone would not identify the peer frame, since identical polls repeat, so the tick
    // must match too. The test for an answer comes before the match, and the result is empty if
    // the stack sent nothing afterwards.
    bool seen = false;
    for (const LineFrame& f : line) {
        if (seen && f.fromStack) return f;
        if (!f.fromStack && f.bytes == peerFrame.bytes && f.tick == peerFrame.tick) seen = true;
    }
    return std::nullopt;
}

using PrimaryTest = irdatest::StackHarness;

TEST_F(PrimaryTest, EachFrameGoesOnceAndIsAcknowledgedBeforeTheNext) {
    connectAsPrimary();
    const QByteArray lmp = QByteArray::fromHex("0201");  // an upper layer's header
    // The descriptor pointers are kept in queueing order, so that the list of finished frames can
    // be compared by identity and order.
    std::vector<FrameDescriptor*> queued;
    for (const char* data : {"one", "two", "three"}) queued.push_back(&queueFrame(lmp, data).descriptor);
    ASSERT_TRUE(runUntil([this] { return framesDone.size() == 3; }, 2000));

    EXPECT_EQ(peer.payloadsTaken(), (QList<QByteArray>{lmp + "one", lmp + "two", lmp + "three"}));
    const QList<LineFrame> iframes = IFrames(stackFrames());
    ASSERT_EQ(iframes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // N(s) starts at 0 on a new link and grows by one per frame: 0, 1, 2. With no repeats
        // among the three, V(s) ends at 3.
        EXPECT_EQ(Ns(iframes[i]), i);
        EXPECT_EQ(std::uint8_t(iframes[i].bytes[0]), lap().connectionAddress | 1);
        // With a window of one, each I-frame must also hand the turn to the peer, or no
        // acknowledgement could come before the next frame.
        EXPECT_TRUE(Control(iframes[i]) & kPfBit);
    }
    // Given back in order, as they were queued.
    EXPECT_EQ(framesDone, queued);
    // The owner gets the descriptor back with the two header bytes it set, so nothing from the
    // link layer may remain counted in the length.
    for (FrameDescriptor* f : queued) EXPECT_EQ(f->headerLength, lmp.size());
    EXPECT_EQ(lap().vs, 3);
}

TEST_F(PrimaryTest, AFrameThePeerDidNotTakeGoesAgainWithTheSameNs) {
    connectAsPrimary();
    // After sending N(s) 0 the stack's V(s) is 1, so the peer's N(r) 0 says it still waits for
    // that same frame.
    peer.behaviour.refuseIFrames = 1;  // answers N(r) = V(s) - 1
    queueFrame({}, "again");
    ASSERT_TRUE(runUntil([this] { return framesDone.size() == 1; }, 2000));
    const QList<LineFrame> iframes = IFrames(stackFrames());
    ASSERT_EQ(iframes.size(), 2);
    // Comparing whole frames covers the address, the sequence numbers and the payload, so the
    // repeat must be an exact copy.
    EXPECT_EQ(iframes[0].bytes, iframes[1].bytes);
    EXPECT_EQ(Ns(iframes[1]), 0);
    EXPECT_EQ(peer.payloadsTaken(), QList<QByteArray>{"again"});
    EXPECT_EQ(lap().state, LapState::NrmPrimary);
}

TEST_F(PrimaryTest, AnIFrameWithTheWrongNsIsNotDeliveredAndAskedForAgain) {
    connectAsPrimary();
    // Lets the link settle into plain polling, so that the frame with the wrong number answers an
    // ordinary poll.
    runFor(100);
    peer.behaviour.wrongNsNext = true;
    peer.queueIFrame("data");
    ASSERT_TRUE(runUntil([this] { return !delivered.isEmpty(); }, 2000));
    runFor(100);

    QList<LineFrame> peerIFrames = IFrames(peerFrames());
    ASSERT_EQ(peerIFrames.size(), 2);
    EXPECT_EQ(Ns(peerIFrames[0]), 1);  // V(r) is 0
    const std::optional<LineFrame> answer = AnswerTo(line, peerIFrames[0]);
    ASSERT_TRUE(answer);
    // Control 0x11 is RR with the poll bit and N(r) 0: the unchanged N(r) is what asks for the
    // frame again.
    EXPECT_EQ(answer->bytes, QByteArray() + char(lap().connectionAddress | 1) + char(0x11));  // RR, N(r) 0
    // Delivered once, whole, when it came with N(s) 0.
    EXPECT_EQ(delivered, QList<QByteArray>{peerIFrames[1].bytes});
    EXPECT_EQ(Ns(peerIFrames[1]), 0);
    EXPECT_EQ(lap().vr, 1);
}

TEST_F(PrimaryTest, AfterRnrOnlyRrGoesOutUntilThePeerSendsRr) {
    connectAsPrimary();
    peer.behaviour.busy = true;
    // The RNR must have arrived before data is queued; otherwise the frame could go out while the
    // peer still counts as ready.
    runFor(100);
    ASSERT_TRUE(lap().peerBusy);
    queueFrame({}, "waiting");
    // The peer keeps answering during these two seconds, so the link stays up and the frame is
    // held, neither sent nor given back.
    runFor(2000);
    EXPECT_TRUE(IFrames(stackFrames()).isEmpty());
    EXPECT_TRUE(framesDone.empty());

    peer.behaviour.busy = false;
    ASSERT_TRUE(runUntil([this] { return framesDone.size() == 1; }, 1000));
    EXPECT_EQ(peer.payloadsTaken(), QList<QByteArray>{"waiting"});
    EXPECT_FALSE(lap().peerBusy);
}

TEST_F(PrimaryTest, AnNrThatAcknowledgesNothingClosesTheLink) {
    connectAsPrimary();
    runFor(100);
    peer.behaviour.badNrNext = true;
    ASSERT_TRUE(runUntil([this] { return !linkDownTicks.empty(); }, 1000));
    const QList<LineFrame> frames = stackFrames();
    // The stack's last frame must be the DISC: a sequence error cannot be repaired by repeating,
    // so the primary closes the link in an orderly way.
    EXPECT_EQ(frames.last().bytes, QByteArray() + char(lap().connectionAddress | 1) + char(kCtrlDisc));
    EXPECT_FALSE(peer.connected());  // the peer answered the DISC with UA
    EXPECT_EQ(lap().state, LapState::Ndm);
    EXPECT_FALSE(lap().connected);
}

TEST_F(PrimaryTest, RdFromThePeerIsAnsweredWithDisc) {
    connectAsPrimary();
    runFor(100);
    // A secondary cannot close the link by itself. RD asks the primary to do so, and the primary's
    // DISC is what ends it.
    peer.behaviour.rdNext = true;
    ASSERT_TRUE(runUntil([this] { return !linkDownTicks.empty(); }, 1000));
    EXPECT_EQ(Control(stackFrames().last()), kCtrlDisc);
    EXPECT_FALSE(peer.connected());
    EXPECT_EQ(lap().state, LapState::Ndm);
}

TEST_F(PrimaryTest, ASilentPeerGivesBeamInterruptsThenTheLinkIsReset) {
    connectAsPrimary(0x01);  // 3000 ms
    runFor(200);
    peer.behaviour.silent = true;
    const std::uint32_t lastHeard = GetTickMs();
    FrameDescriptor* waiting = &queueFrame({}, "never acknowledged").descriptor;
    // The window of one lets the first frame go out while this one stays queued, so the reset has
    // to give back frames from two places.
    irdatest::QueuedFrame& behind = queueFrame({}, "never sent");
    ASSERT_TRUE(runUntil([this] { return !linkDownTicks.empty(); }, 10000));

    const std::uint32_t lost = linkDownTicks[0] - lastHeard;
    // The link must outlast the negotiated 3000 ms. The upper bound leaves room for the response
    // wait in progress when that time runs out.
    EXPECT_GE(lost, 3000u);
    EXPECT_LE(lost, 4200u);
    // This has to be an assertion, since back() below needs a list that is not empty.
    ASSERT_GE(beamInterruptTicks.size(), 5u);
    EXPECT_LE(beamInterruptTicks.size(), 8u);
    // Starts at 1 because each interrupt is compared with the one before. They must lie at least
    // one full response wait apart, as each reports a wait without an answer.
    for (std::size_t i = 1; i < beamInterruptTicks.size(); ++i)
        EXPECT_GE(beamInterruptTicks[i] - beamInterruptTicks[i - 1], kResponseWaitMs);
    EXPECT_LE(beamInterruptTicks.back(), linkDownTicks[0]);
    // The frames the link held are given back, the one in flight first.
    EXPECT_EQ(framesDone, (std::vector<FrameDescriptor*>{waiting, &behind.descriptor}));
    EXPECT_EQ(waiting->headerLength, 0);
    EXPECT_EQ(lap().state, LapState::Ndm);
    EXPECT_TRUE(lap().mediumBusy);
}

TEST_F(PrimaryTest, WithoutAnAnswerToTheFirstPollTheLinkIsResetAfterFiveWaits) {
    startStack();
    // Threshold 0xFF stands for 40000 ms, so the disconnect time cannot be what ends the link
    // within the 5000 ms allowed below.
    peer.behaviour.uaThreshold = 0xFF;
    ASSERT_EQ(RequestConnect(peer.deviceAddress), kLapAccepted);
    // The peer goes silent once it has accepted the link, so the UA still arrives but the first
    // poll gets no answer.
    ASSERT_TRUE(runUntil([this] { return peer.connected(); }, 500));
    peer.behaviour.silent = true;
    ASSERT_TRUE(runUntil([this] { return !linkDownTicks.empty(); }, 5000));
    QList<LineFrame> polls = stackFrames();
    polls.removeFirst();  // the SNRM
    EXPECT_EQ(polls.size(), 5);  // the first poll and four more
    for (const LineFrame& f : polls) EXPECT_EQ(Control(f), 0x11);
    EXPECT_TRUE(beamInterruptTicks.empty());
}

TEST_F(PrimaryTest, WithNothingToSendThePrimaryPausesBeforeEveryPollAfterTheEleventh) {
    connectAsPrimary();
    // Sixteen frames are the SNRM, the first poll and the fourteen polls examined in the loop.
    ASSERT_TRUE(runUntil([this] { return stackFrames().size() >= 16; }, 5000));
    QList<LineFrame> polls = stackFrames();
    polls.removeFirst();  // the SNRM
    polls.removeFirst();  // the first poll, right after the UA
    for (int i = 0; i < 14; ++i) {
        ASSERT_EQ(Control(polls[i]), 0x11);
        // The first gap is measured from the first poll, which was taken off the list but is still
        // entry 1 of the stack's frames.
        const std::uint32_t gap = polls[i].tick - (i == 0 ? stackFrames()[1].tick : polls[i - 1].tick);
        // Index 10 is the eleventh poll and the last without a pause; index 11, the twelfth, is
        // the first that must wait.
        if (i < 11)
            EXPECT_LT(gap, 100u) << "poll " << i + 1;
        else
            EXPECT_GE(gap, kIdlePauseMs) << "poll " << i + 1;
    }
    // Data flows again at once, and the polls after it run without pauses.
    const std::uint32_t queuedAt = GetTickMs();
    queueFrame({}, "wake");
    ASSERT_TRUE(runUntil([this] { return framesDone.size() == 1; }, 1000));
    EXPECT_LT(GetTickMs() - queuedAt, kIdlePauseMs + 100);
    const qsizetype after = stackFrames().size();
    runFor(300);
    // Five polls within 300 ms leave no room for an idle pause, so the data must have restarted
    // the count of idle polls.
    EXPECT_GE(stackFrames().size() - after, 5);
}

TEST_F(PrimaryTest, DataQueuedByAnEndpointEndsTheIdlePauseAtOnce) {
    connectAsPrimary();
    ASSERT_TRUE(runUntil([this] { return lap().idlePause; }, 5000));
    // Some of the pause has to pass first, yet far more than the 20 ms limit below must remain, so
    // that a frame sent merely because the pause ran out would fail the test.
    runFor(10);  // well inside the 460 ms pause
    const std::uint32_t queuedAt = GetTickMs();
    queueFrame({}, "request");
    EndIdlePause();  // what IrLMP does when it queues an endpoint's data
    ASSERT_TRUE(runUntil([this] { return !IFrames(stackFrames()).isEmpty(); }, 1000));
    EXPECT_LT(IFrames(stackFrames()).first().tick - queuedAt, 20u);
    EXPECT_TRUE(beamInterruptTicks.empty()) << "the pause ended as a pause, not as a silent peer";

    // Outside a pause it changes nothing: the link keeps its own timing.
    const std::uint32_t timerStart = LapTimer::start;
    // The check that follows means something only outside a pause. An unchanged timer start then
    // shows that the call did not restart the running wait.
    ASSERT_FALSE(lap().idlePause);
    EndIdlePause();
    EXPECT_EQ(LapTimer::start, timerStart);
}

TEST_F(PrimaryTest, RequestDisconnectClosesWithDiscAndUa) {
    connectAsPrimary();
    runFor(100);
    EXPECT_EQ(RequestDisconnect(), kLapAccepted);
    ASSERT_TRUE(runUntil([this] { return !linkDownTicks.empty(); }, 1000));
    EXPECT_EQ(Control(stackFrames().last()), kCtrlDisc);
    EXPECT_FALSE(peer.connected());
    // Once the link is down a further request is refused, so callers can tell a closed link from
    // one still closing.
    EXPECT_EQ(RequestDisconnect(), kLapNotConnected);
}

TEST_F(PrimaryTest, AnUnansweredCloseEndsWhenTheFifthDiscHasGoneOut) {
    connectAsPrimary();
    runFor(100);
    peer.behaviour.silent = true;
    // Frames sent before the request are left out of the count below.
    const qsizetype before = stackFrames().size();
    EXPECT_EQ(RequestDisconnect(), kLapAccepted);
    ASSERT_TRUE(runUntil([this] { return !linkDownTicks.empty(); }, 5000));
    int discs = 0;
    for (qsizetype i = before; i < stackFrames().size(); ++i) discs += Control(stackFrames()[i]) == kCtrlDisc;
    EXPECT_EQ(discs, 5);
    // The link goes down in the pass after the fifth DISC, one tick later, without waiting for an
    // answer to it.
    EXPECT_EQ(linkDownTicks[0], stackFrames().last().tick + 1);  // at once, not after another wait
}

TEST_F(PrimaryTest, QueueLapFrameNeedsALink) {
    startStack();
    FrameDescriptor frame;
    EXPECT_EQ(QueueLapFrame(&frame), kLapNotConnected);
}

// --- The stack as the secondary; the peer polls ---

class SecondaryTest : public irdatest::StackHarness {
protected:
    // One poll from the peer; returns the stack's answer.
    std::optional<LineFrame> pollAndAnswer(std::function<void()> send = {}) {
        // The count taken before sending tells a new answer from an older frame. If none comes
        // within 200 ms the result is empty, which the callers assert on.
        const qsizetype before = stackFrames().size();
        if (send)
            send();
        else
            peer.poll();
        if (!runUntil([&] { return stackFrames().size() > before; }, 200)) return std::nullopt;
        return stackFrames().last();
    }
};

TEST_F(SecondaryTest, DiscIsAnsweredWithUaAndTheLinkIsDownOnceItHasGoneOut) {
    connectAsSecondary();
    // Answering a first poll completes the set-up and ends the wait for it, so the later checks
    // see an established link.
    ASSERT_TRUE(pollAndAnswer());
    const std::optional<LineFrame> ua = pollAndAnswer([this] { peer.sendDisc(); });
    ASSERT_TRUE(ua);
    EXPECT_EQ(ua->bytes, QByteArray::fromHex("4273"));
    // The link must still be up here: dropping it before the UA has gone out could leave the
    // primary without its answer.
    EXPECT_TRUE(linkDownTicks.empty());
    pass();  // the pass after the UA went out
    ASSERT_EQ(linkDownTicks.size(), 1u);
    EXPECT_EQ(linkDownTicks[0], ua->tick + 1);
    EXPECT_EQ(lap().state, LapState::Ndm);
    EXPECT_FALSE(peer.connected());
}

TEST_F(SecondaryTest, DataBothWaysAnswersEachPoll) {
    connectAsSecondary();
    peer.queueIFrame("from peer");
    std::optional<LineFrame> answer = pollAndAnswer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes, QByteArray::fromHex("4231"));  // RR, N(r) 1
    // Delivery hands up the whole frame with its address and control bytes. 0x43 is connection
    // address 0x42 with the command bit, and 0x10 is an I-frame with N(s) 0, N(r) 0 and the poll
    // bit.
    EXPECT_EQ(delivered, QList<QByteArray>{QByteArray::fromHex("4310") + "from peer"});

    queueFrame({}, "from stack");
    answer = pollAndAnswer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes, QByteArray::fromHex("4230") + "from stack");  // N(r) 1, N(s) 0
    // The stack's frame is not finished when sent. This next poll brings the N(r) that
    // acknowledges it, and then the descriptor is given back.
    ASSERT_TRUE(pollAndAnswer());
    EXPECT_EQ(framesDone.size(), 1u);
    EXPECT_EQ(peer.payloadsTaken(), QList<QByteArray>{"from stack"});
}

TEST_F(SecondaryTest, RequestDisconnectAnswersPollsWithRdAndAddsTheAddressFromTheFifth) {
    connectAsSecondary();
    ASSERT_TRUE(pollAndAnswer());
    EXPECT_EQ(RequestDisconnect(), kLapAccepted);
    EXPECT_EQ(lap().state, LapState::SecondaryClosing);
    QByteArray address;
    // Builds the device address low byte first, the order expected in the frame: i = 0 takes bits
    // 0 to 7, i = 3 bits 24 to 31.
    for (int i = 0; i < 4; ++i) address.append(char(lap().deviceAddress >> (8 * i)));
    for (int poll = 1; poll <= 6; ++poll) {
        const std::optional<LineFrame> rd = pollAndAnswer();
        ASSERT_TRUE(rd) << poll;
        // 0x53 in a response is RD. Polls 1 to 4 get the bare two bytes, polls 5 and 6 the same
        // with the four address bytes added.
        EXPECT_EQ(rd->bytes, QByteArray::fromHex("4253") + (poll >= 5 ? address : QByteArray())) << poll;
    }
    // The primary's DISC ends it.
    const std::optional<LineFrame> ua = pollAndAnswer([this] { peer.sendDisc(); });
    ASSERT_TRUE(ua);
    EXPECT_EQ(ua->bytes, QByteArray::fromHex("4273"));
    pass();
    EXPECT_EQ(linkDownTicks.size(), 1u);
}

TEST_F(SecondaryTest, AClosingSecondaryGivesUpAfter3000MsWithoutDisc) {
    connectAsSecondary();
    ASSERT_TRUE(pollAndAnswer());
    EXPECT_EQ(RequestDisconnect(), kLapAccepted);
    ASSERT_TRUE(pollAndAnswer());  // RD
    // From here the peer neither polls nor sends DISC, so the closing wait runs undisturbed from
    // the RD.
    const std::uint32_t rdSent = stackFrames().last().tick;
    ASSERT_TRUE(runUntil([this] { return !linkDownTicks.empty(); }, 4000));
    EXPECT_GE(linkDownTicks[0] - rdSent, kSecondaryCloseMs);
    EXPECT_LT(linkDownTicks[0] - rdSent, kSecondaryCloseMs + 20);
}

}  // namespace
