// The stack's clock and cooperative loop: software timers, the IrLAP timer, the poll table,
// the stack start and the random draws that follow it.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "layers/IrLapContext.h"
#include "layers/LapTimer.h"
#include "layers/NextDue.h"
#include "layers/PollTable.h"
#include "layers/ProtocolStack.h"
#include "layers/Random.h"
#include "layers/StackTimers.h"
#include "layers/Timebase.h"
#include "layers/Turnaround.h"
#include "tests/irdastack/StackHarness.h"

using namespace irda;

namespace {

// Timers whose callbacks write their name into one log.
struct NamedTimer : StackTimer {
    std::string name;
};

std::vector<std::string> fired;

void LogFiring(StackTimer* timer) { fired.push_back(static_cast<NamedTimer*>(timer)->name); }

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        irdatest::resetLowerLayers();
        fired.clear();
    }
    NamedTimer& timer(const std::string& name, std::uint32_t interval) {
        NamedTimer& t = timers.emplace_back();
        t.name = name;
        t.interval = interval;
        t.callback = LogFiring;
        return t;
    }
    // Advances the tick one millisecond at a time, polling the timers after each.
    void runFor(std::uint32_t ms) {
        for (std::uint32_t i = 0; i < ms; ++i) {
            AdvanceTick(1);
            PollTimers();
        }
    }
    std::deque<NamedTimer> timers;
};

TEST_F(TimersTest, IntervalZeroIsDueAtTheNextPoll) {
    StartTimer(&timer("now", 0));
    PollTimers();
    EXPECT_EQ(fired, std::vector<std::string>{"now"});
    PollTimers();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimersTest, RestartMovesTheTimerAndItFiresOnce) {
    NamedTimer& a = timer("a", 100);
    StartTimer(&a);
    StartTimer(&timer("b", 50));
    runFor(10);
    a.interval = 20;
    StartTimer(&a);  // now due at 30, before b
    runFor(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TimersTest, EqualRemainingTimesFireInStartOrder) {
    StartTimer(&timer("first", 100));
    runFor(50);
    StartTimer(&timer("second", 50));  // also 50 ms left
    StartTimer(&timer("third", 50));
    runFor(49);
    EXPECT_TRUE(fired.empty());
    runFor(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(TimersTest, CancelStopsARunningTimerOnly) {
    NamedTimer& a = timer("a", 10);
    CancelTimer(&a);  // not running: nothing happens
    StartTimer(&a);
    CancelTimer(&a);
    runFor(20);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(ListEmpty(StackTimers::timerList));
}

TEST_F(TimersTest, TickWrapDoesNotMoveTheExpiry) {
    AdvanceTick(0xFFFFFFF0u);
    StartTimer(&timer("soft", 32));
    StartLapTimer(32);
    runFor(31);  // across the wrap
    PollLapTimer();
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(IrLap::lap.timerExpired);
    runFor(1);
    PollLapTimer();
    EXPECT_EQ(fired, std::vector<std::string>{"soft"});
    EXPECT_TRUE(IrLap::lap.timerExpired);
}

// A callback may restart its own timer or stop another one that is also due.
NamedTimer* other = nullptr;
void RestartSelfAndCancelOther(StackTimer* timer) {
    LogFiring(timer);
    timer->interval = 0;
    StartTimer(timer);
    if (other) CancelTimer(other);
}

TEST_F(TimersTest, CallbacksThatRestartOrCancelTimersAreSafe) {
    NamedTimer& self = timer("self", 0);
    self.callback = RestartSelfAndCancelOther;
    NamedTimer& victim = timer("victim", 0);
    other = &victim;
    StartTimer(&self);
    StartTimer(&victim);
    PollTimers();  // "self" fires once: it restarts itself and cancels "victim"
    EXPECT_EQ(fired, std::vector<std::string>{"self"});
    other = nullptr;
    PollTimers();
    EXPECT_EQ(fired, (std::vector<std::string>{"self", "self"}));
}

std::vector<int> polled;
void PollOne() { polled.push_back(1); }
void PollTwo() { polled.push_back(2); }

TEST(PollTableTest, FullTableRefusesAndPollsRunInSlotOrder) {
    irdatest::resetLowerLayers();
    polled.clear();
    EXPECT_EQ(RegisterPoll(PollTwo), 1);
    for (int i = 1; i < PollTable::kSlots; ++i) EXPECT_EQ(RegisterPoll(PollOne), 1);
    const PollTable before = StackPolls::table;
    EXPECT_EQ(RegisterPoll(PollTwo), 0);
    EXPECT_EQ(StackPolls::table.entries, before.entries);
    RunPolls();
    EXPECT_EQ(polled, (std::vector<int>{2, 1, 1, 1, 1}));
}

TEST(StackStartTest, StartRegistersTheLayersPollsAndASecondStartDoesNothing) {
    irdatest::resetLowerLayers();
    AdvanceTick(1234);
    ASSERT_EQ(InitProtocolStack(), 1);
    EXPECT_EQ(GetTickMs(), 0u);
    EXPECT_EQ(StackPolls::table.entries[0], &PollLap);
    EXPECT_EQ(StackPolls::table.entries[1], &PollLapTimer);
    EXPECT_EQ(StackPolls::table.entries[2], &PollTimers);
    EXPECT_EQ(StackPolls::table.entries[3], nullptr);
    // Started in NDM with the medium held busy for the 590 ms wait.
    EXPECT_EQ(IrLap::lap.state, LapState::Ndm);
    EXPECT_TRUE(IrLap::lap.mediumBusy);
    EXPECT_EQ(LapTimer::interval, kMediaBusyMs);

    AdvanceTick(77);
    const std::uint32_t address = IrLap::lap.deviceAddress;
    EXPECT_EQ(InitProtocolStack(), 1);
    EXPECT_EQ(GetTickMs(), 77u);
    EXPECT_EQ(IrLap::lap.deviceAddress, address);
    EXPECT_EQ(RegisterPoll(PollTimers), 1);  // slot 4
    EXPECT_EQ(RegisterPoll(PollTimers), 1);  // slot 5
    EXPECT_EQ(RegisterPoll(PollTimers), 0);
}

TEST(StackStartTest, EveryStartDrawsTheSameRandomSequenceAndDeviceAddress) {
    irdatest::resetLowerLayers();
    EXPECT_EQ(NextRandom(), 13849);
    EXPECT_EQ(NextRandom(), 48742);  // (13849 x 25173 + 13849) mod 65536

    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(InitProtocolStack(), 1);
        // Low half from the first draw, high half from the second.
        EXPECT_EQ(IrLap::lap.deviceAddress, 0xBE663619u) << "start " << start;
        ShutdownProtocolStack();
    }
}

// How long the worker may wait for a byte: until the first timer comes due, at once when IrLAP
// has an expiry to handle, never longer than the limit.
TEST(StackDueTest, WaitEndsWhenTheFirstTimerComesDue) {
    ResetTick();
    StackTimers::reset();
    LapTimer::reset();
    IrLap::lap.timerExpired = false;
    EXPECT_EQ(MsUntilStackDue(500), 500u) << "nothing running";

    StackTimer tick{};
    tick.interval = 165;
    StartTimer(&tick);
    EXPECT_EQ(MsUntilStackDue(500), 165u);
    AdvanceTick(100);
    EXPECT_EQ(MsUntilStackDue(500), 65u);
    EXPECT_EQ(MsUntilStackDue(20), 20u);

    ArmLapTimer(30);
    EXPECT_EQ(MsUntilStackDue(500), 30u);
    AdvanceTick(40);
    EXPECT_EQ(MsUntilStackDue(500), 0u) << "overdue";
    DisarmLapTimer();
    CancelTimer(&tick);
    EXPECT_EQ(MsUntilStackDue(500), 500u);

    IrLap::lap.timerExpired = true;
    EXPECT_EQ(MsUntilStackDue(500), 0u) << "an expiry IrLAP has not handled yet";
    IrLap::lap.timerExpired = false;
}

// A periodic timer restarted from when it fell due keeps its phase, however late the poll that
// fired it; one more than a period late skips the periods it missed.
TEST_F(TimersTest, APeriodicTimerRestartedOnItsPeriodKeepsItsPhase) {
    NamedTimer& tick = timer("tick", 165);
    StartTimer(&tick);
    AdvanceTick(165 + 12);  // the poll comes 12 ms late
    PollTimers();
    ASSERT_EQ(fired.size(), 1u);
    RestartTimerOnPeriod(&tick);
    runFor(165 - 12 - 1);
    EXPECT_EQ(fired.size(), 1u);
    runFor(1);
    EXPECT_EQ(fired.size(), 2u) << "due at 330, not 342";

    RestartTimerOnPeriod(&tick);
    AdvanceTick(2 * 165 + 40);  // two periods and more missed
    PollTimers();
    RestartTimerOnPeriod(&tick);
    EXPECT_EQ(fired.size(), 3u) << "the missed periods fire once";
    runFor(165 - 40 - 1);
    EXPECT_EQ(fired.size(), 3u);
    runFor(1);
    EXPECT_EQ(fired.size(), 4u) << "still on the phase";
}

// The running stack's clock is the monotonic clock, read when asked; the offset tests use moves
// it on top. The turnaround before a frame lasts 10 ms of it, measured to the nanosecond.
class MonotonicClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timebase::useMonotonicClock(true);
        Turnaround::reset();
    }
    void TearDown() override { Timebase::useMonotonicClock(false); }
    static double msSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

TEST_F(MonotonicClockTest, CountsTheMonotonicClocksMillisecondsAndTheOffsetOnTop) {
    // Read before the reset, so the count can never have run longer than `elapsed`.
    const auto start = std::chrono::steady_clock::now();
    ResetTick();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::uint32_t tick = GetTickMs();
    const double elapsed = msSince(start);
    EXPECT_GE(tick, 30u);
    EXPECT_LE(double(tick), elapsed + 1) << "never ahead of the monotonic clock";
    AdvanceTick(1000);
    EXPECT_GE(GetTickMs(), tick + 1000);
    EXPECT_LT(GetTickMs(), tick + 1000 + 1000) << "the offset adds, the clock keeps running";
    ResetTick();
    EXPECT_LT(GetTickMs(), 1000u) << "the count starts again, the offset is gone";
}

TEST_F(MonotonicClockTest, TheTurnaroundLastsTenMillisecondsOfIt) {
    // A clock one step short of a new millisecond must not end the wait a millisecond early.
    for (int i = 0; i < 10; ++i) {
        const auto start = std::chrono::steady_clock::now();
        WaitTurnaround();
        const double ms = msSince(start);
        EXPECT_GE(ms, double(kTurnaroundMs));
        // Only a wait that never ends fails here: bench_irda measures the turnaround itself.
        EXPECT_LT(ms, double(kTurnaroundMs) + 1000);
    }
}

TEST(LapEventNamesTest, EveryEventHasItsOwnName) {
    std::set<std::string> names;
    for (int e = 0; e < kLapEventCount; ++e) {
        const std::string name = LapEventName(LapEvent(e));
        EXPECT_NE(name, "?") << e;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), std::size_t(kLapEventCount));
    EXPECT_STREQ(LapEventName(LapEvent::kFrameSent), "FrameSent");
    EXPECT_STREQ(LapEventName(LapEvent(kLapEventCount)), "?");
}

}  // namespace
