// The four exchanges over a pseudo-terminal against the simulated adaptor: their outcomes, the
// pause before the probe, the discard step, the retries of a write and the time-outs; and the
// line itself when its device goes away.
#include <QElapsedTimer>

#include "adaptorsetup/SerialLine.h"
#include "adaptorsetup/SetupBytes.h"
#include "platform/EventWait.h"
#include "tests/adaptor/AdaptorTestSupport.h"

using namespace adaptortest;
using adaptor::ProbeOutcome;
using adaptor::StoreOutcome;
using adaptor::WriteOutcome;

namespace {

// Each test sets faults on the simulated adaptor through onAdaptor, runs an exchange over a real
// SerialLine opened on port 1, and then checks both the returned outcome and what the adaptor
// itself recorded in its commands, settings and flash.
class Exchanges : public AdaptorOnPort1 {
protected:
    void SetUp() override {
        AdaptorOnPort1::SetUp();
        line.setCommPort(1);
        // A fatal failure in SetUp keeps the test body from running, so no exchange is tried on a
        // line that did not open.
        ASSERT_TRUE(line.open());
    }
    // Waits until the bytes the adaptor sent unasked have reached the receive buffer.
    void awaitWaiting(int count) {
        // The pump may end on its time limit instead of the condition, so the exact count is
        // asserted afterwards. A surplus byte fails as well.
        platform::PumpEvents(1000, [&] { return line.inBufferCount() >= count; });
        ASSERT_EQ(line.inBufferCount(), count);
    }

    adaptor::SerialLine line;
    // Declared after the line because it is built on it: members are constructed in this order and
    // destroyed in reverse.
    adaptor::SetupExchanges exchanges{line, kFast};
};

struct ProbeCase {
    const char* name;
    std::function<void(sim::AdaptorSim&)> arm;
    ProbeOutcome expected;
};

TEST_F(Exchanges, ProbeOutcomes) {
    // The delays are derived from the wait under test. Half of probeWaitMs still counts as
    // Present, while twice the wait is Silence although an answer does come.
    const std::vector<ProbeCase> cases{
        {"answered at once", [](sim::AdaptorSim&) {}, ProbeOutcome::Present},
        {"answered late but in time", [](sim::AdaptorSim& a) { a.adaptorFaults().delayMs = kFast.probeWaitMs / 2; },
         ProbeOutcome::Present},
        {"silent", [](sim::AdaptorSim& a) { a.faults().silentRequests = 1; }, ProbeOutcome::Silence},
        {"answered 0x00", [](sim::AdaptorSim& a) { a.adaptorFaults().wrongAnswers = 1; }, ProbeOutcome::WrongAnswer},
        {"answered after the wait", [](sim::AdaptorSim& a) { a.adaptorFaults().delayMs = kFast.probeWaitMs * 2; },
         ProbeOutcome::Silence},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults outlive a case, so they are cleared before the case arms its own. Otherwise an
        // unused fault of one row could decide the outcome of the next.
        onAdaptor([&](sim::AdaptorSim& a) {
            a.powerCycle();
            a.adaptorFaults() = {};
            a.faults().silentRequests = 0;
            c.arm(a);
        });
        line.input(line.inBufferCount());  // a late answer of the case before
        EXPECT_EQ(exchanges.probe(), c.expected);
    }
}

TEST_F(Exchanges, ProbePausesFirstAndGivesUpJustAfterItsWait) {
    // Shares the fixture's line but has its own longer times, so that the pause and the wait can
    // be told apart on the clock.
    adaptor::SetupExchanges slowPause(line, {/*probePauseMs=*/150, /*probeWaitMs=*/300});
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(slowPause.probe(), ProbeOutcome::Present);
    EXPECT_GT(clock.elapsed(), 150);

    onAdaptor([](sim::AdaptorSim& a) { a.faults().silentAlways = true; });
    int polls = 0;
    clock.restart();
    // A silent probe costs the pause plus the wait, 150 + 300 = 450 ms at least. The upper bound
    // of 1450 ms leaves a second for a slow machine.
    EXPECT_EQ(slowPause.probe([&] { ++polls; }), ProbeOutcome::Silence);
    EXPECT_GT(clock.elapsed(), 150 + 300);
    EXPECT_LT(clock.elapsed(), 150 + 300 + 1000);
    // The callback runs repeatedly during the exchange, not just once at its start or end.
    EXPECT_GT(polls, 1);
    // One probe byte for each of the two calls: silence does not make the probe repeat itself.
    EXPECT_EQ(countOf(adaptor::command::kProbe), 2);
}

TEST_F(Exchanges, ReadBackReturnsTheThreeBytesInOrder) {
    onAdaptor([](sim::AdaptorSim& a) { a.settings() = {0x0B, 0x93, 0x02}; });
    EXPECT_EQ(exchanges.readBack(), (adaptor::SettingBytes{0x0B, 0x93, 0x02}));
}

TEST_F(Exchanges, ShortReadBackTimesOutAndItsLateBytesAreDiscardedNextTime) {
    // The adaptor sends two of the three bytes and then stops, so the read-back can end only by
    // its time-out.
    onAdaptor([](sim::AdaptorSim& a) {
        a.settings() = {0x1F, 0xFB, 0x03};
        a.adaptorFaults().shortReadBack = 2;
    });
    EXPECT_EQ(exchanges.readBack(), std::nullopt);
    EXPECT_EQ(line.inBufferCount(), 2);  // still waiting, not taken
    // This passes only if the exchange empties the receive buffer before it asks. With the two old
    // bytes left in place, the first three would read 0x1F, 0xFB, 0x1F.
    EXPECT_EQ(exchanges.readBack(), (adaptor::SettingBytes{0x1F, 0xFB, 0x03}));
}

TEST_F(Exchanges, WriteTakenChangesTheAdaptorSetting) {
    EXPECT_EQ(exchanges.write(adaptor::command::kWritePByte, [] { return std::uint8_t(2); }), WriteOutcome::Taken);
    EXPECT_EQ(adaptorSettings().protocol, 2);
    // The command byte and its value travel as one pair, and a single pair shows that the first
    // answer was accepted.
    EXPECT_EQ(commands(), QList<QByteArray>{bytes({0xAB, 0x02})});
}

TEST_F(Exchanges, WriteRefusedThreeTimesSendsThePairThreeTimesThenStops) {
    // Every answer is wrong, so the write ends by using up its tries and not by a late success.
    onAdaptor([](sim::AdaptorSim& a) { a.adaptorFaults().wrongAlways = true; });
    int composed = 0;
    int refused = 0;
    const auto outcome = exchanges.write(
        adaptor::command::kWriteHByte, [&] {
            ++composed;
            return std::uint8_t(0x0F);
        }, {}, [&] { ++refused; });
    EXPECT_EQ(outcome, WriteOutcome::Refused);
    EXPECT_EQ(composed, 3);  // composed afresh for every try
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(commands(), QList<QByteArray>(3, bytes({0xAE, 0x0F})));
    // A default-constructed Settings gives the starting value, so a refused write has left the
    // host byte alone.
    EXPECT_EQ(adaptorSettings().host, sim::AdaptorSim::Settings{}.host);
}

// Only a wrong answer is worth another try. Silence ends the write after one pair and one full
// wait.
TEST_F(Exchanges, WriteWithoutAnswerStopsAfterTheFirstTry) {
    onAdaptor([](sim::AdaptorSim& a) { a.faults().silentAlways = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(exchanges.write(adaptor::command::kWriteDByte, [] { return std::uint8_t(0x61); }), WriteOutcome::Silent);
    EXPECT_GT(clock.elapsed(), kFast.writeWaitMs);
    EXPECT_EQ(commands(), QList<QByteArray>{bytes({0xAA, 0x61})});
}

TEST_F(Exchanges, StaleBytesBeforeAWriteAreNotTakenForItsAnswer) {
    onAdaptor([](sim::AdaptorSim& a) { a.leaveInLine(bytes({0x00, 0x00})); });
    // The stale bytes must be in the buffer before the write starts. If they came later, the
    // discard step would have nothing to remove.
    awaitWaiting(2);
    EXPECT_EQ(exchanges.write(adaptor::command::kWriteHByte, [] { return std::uint8_t(0x1F); }), WriteOutcome::Taken);
    // Had a stale byte been judged as the answer and refused, the pair would have been sent again
    // and the log would hold more than one command.
    EXPECT_EQ(commands().size(), 1);
    EXPECT_EQ(adaptorSettings().host, 0x1F);
}

TEST_F(Exchanges, AnswerSplitAcrossWritesIsStillOneReadBack) {
    // With a split size of one, the bytes arrive singly, so the exchange must go on collecting
    // until it has three.
    onAdaptor([](sim::AdaptorSim& a) {
        a.settings() = {0x12, 0x62, 0x01};
        a.faults().splitSize = 1;
    });
    EXPECT_EQ(exchanges.readBack(), (adaptor::SettingBytes{0x12, 0x62, 0x01}));
}

TEST_F(Exchanges, StoreOutcomes) {
    onAdaptor([](sim::AdaptorSim& a) { a.settings().protocol = 1; });
    EXPECT_EQ(exchanges.store(), StoreOutcome::Stored);
    EXPECT_EQ(adaptorFlash().protocol, 1);

    // The working setting moves to 2 while the flash still holds 1. The wrong answer must give
    // NotStored, and the flash must keep its 1.
    onAdaptor([](sim::AdaptorSim& a) {
        a.settings().protocol = 2;
        a.adaptorFaults().wrongAnswers = 1;
        a.adaptorFaults().wrongByte = 0x55;
    });
    EXPECT_EQ(exchanges.store(), StoreOutcome::NotStored);
    EXPECT_EQ(adaptorFlash().protocol, 1);

    // Answered, but only after half as long again as the wait.
    onAdaptor([](sim::AdaptorSim& a) { a.adaptorFaults().delayMs = kFast.storeWaitMs * 3 / 2; });
    EXPECT_EQ(exchanges.store(), StoreOutcome::TimedOut);
}

// Only the write reports the line itself as failed. The probe, the read-back and the store report
// a closed line the way they report a missing answer.
TEST_F(Exchanges, ClosedLineFailsAWriteAtOnceAndSilencesTheOthers) {
    line.close();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(exchanges.write(adaptor::command::kWriteHByte, [] { return std::uint8_t(3); }), WriteOutcome::LineFailed);
    EXPECT_LT(clock.elapsed(), kFast.writeWaitMs);
    EXPECT_EQ(exchanges.probe(), ProbeOutcome::Silence);
    EXPECT_EQ(exchanges.readBack(), std::nullopt);
    EXPECT_EQ(exchanges.store(), StoreOutcome::TimedOut);
    EXPECT_TRUE(commands().isEmpty());
}

struct LossCase {
    const char* name;
    // How the line first meets its hang-up.
    std::function<void(adaptor::SerialLine&)> meet;
};

// An adaptor pulled out (here the far end of its terminal closed) leaves a line that reads as
// empty as an idle one; the line must tell it has gone, let the device go and stop notifying.
TEST(SerialLine, LineWhoseDeviceGoesAwayIsReleasedAndRests) {
    // In the first case the line has to notice the hang-up by itself while events are pumped. In
    // the second, the send must find it and return false.
    const std::vector<LossCase> cases{
        {"while the window waits for the user",
         [](adaptor::SerialLine& line) { platform::PumpEvents(kIdleStretchMs, [&] { return !line.isOpen(); }); }},
        {"by a send", [](adaptor::SerialLine& line) { EXPECT_FALSE(line.output(adaptor::command::kProbe)); }},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment environment;
        sim::AdaptorSim adaptorSim;
        sim::PtyPeerRunner runner{adaptorSim};
        ASSERT_TRUE(runner.isRunning());
        // The port number must lead to the pseudo-terminal before the line is opened by that
        // number.
        platform::setDevicePathForPort(2, runner.devicePath());
        adaptor::SerialLine line;
        line.setCommPort(2);
        ASSERT_TRUE(line.open());
        adaptor::SetupExchanges exchanges{line, kFast};
        // Proves that the line worked before the hang-up, so the later failures come from the loss
        // of the device.
        ASSERT_EQ(exchanges.probe(), ProbeOutcome::Present);

        NotifierActivations notifications;
        runner.hangUp();
        c.meet(line);
        EXPECT_FALSE(line.isOpen());
        // A hung-up descriptor stays readable, so a notifier left enabled would fire on every turn
        // of the event loop. A low count over this stretch shows it was switched off.
        platform::PumpEvents(kIdleStretchMs);
        EXPECT_LT(notifications.count(), kRestingNotifications);

        // Gone for good: a write fails without waiting and nothing is waiting.
        const long long waitedBefore = platform::RequestedWaitMs();
        EXPECT_EQ(exchanges.write(adaptor::command::kWriteHByte, [] { return std::uint8_t(3); }), WriteOutcome::LineFailed);
        // Compares the waiting time asked for, not the time elapsed, so the speed of the machine
        // plays no part.
        EXPECT_EQ(platform::RequestedWaitMs(), waitedBefore);
        EXPECT_EQ(line.inBufferCount(), 0);
    }
}

TEST(SerialLine, PortThatDoesNotExistDoesNotOpen) {
    TempEnvironment environment;
    platform::setDevicePathForPort(9, QStringLiteral("/nonexistent/ttyZR9"));
    adaptor::SerialLine line;
    line.setCommPort(9);
    EXPECT_FALSE(line.open());
    // Sending and counting on a line that never opened must fail quietly, with false and zero.
    EXPECT_FALSE(line.output(0xAC));
    EXPECT_EQ(line.inBufferCount(), 0);
}

}  // namespace
