/*
 * Checks the two ways to wait and the tick count used to measure time. PumpEvents runs Qt events
 * until its condition holds or its time is up, and returns whether the condition held; SleepMs
 * blocks without running events. Timers and queued calls set local flags that show whether events
 * ran.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/EventWait.h"
#include "platform/Ticks.h"

namespace {

TEST(PumpEvents, WakesAsSoonAsTheAwaitedFlagIsRaised) {
    bool raised = false;
    QTimer::singleShot(30, [&] { raised = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(platform::PumpEvents(20000, [&] { return raised; }));
    // The bound is 5 ms below the timer's 30, which leaves room for a timer that fires slightly
    // early.
    EXPECT_GE(clock.elapsed(), 25);
    // Far below the limit: the wait ended on the event, not on its time-out.
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(PumpEvents, TimesOutAfterAtLeastItsTime) {
    int timerRuns = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++timerRuns; });
    ticking.start(5);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(platform::PumpEvents(60, [] { return false; }));
    EXPECT_GE(clock.elapsed(), 60);
    EXPECT_GT(timerRuns, 0) << "timers run inside the wait";
}

TEST(PumpEvents, RunsPendingEventsEvenWithNoTime) {
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    // With a limit of 0 the call posted above must still run, as it is already in the queue.
    platform::PumpEvents(0);
    EXPECT_TRUE(ran);
}

TEST(SleepMs, LetsNoEventRun) {
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    platform::SleepMs(30);
    EXPECT_GE(clock.elapsed(), 30);
    EXPECT_FALSE(ran);
    // The queued call holds a reference to the local flag, so it has to run before the test
    // returns; left in the queue, it would later write to a variable that is gone.
    QCoreApplication::processEvents();
}

TEST(Ticks, CountMillisecondsForward) {
    const std::int32_t start = platform::GetTickCount();
    platform::SleepMs(25);
    // Unsigned difference, so a count that passes its signed maximum still measures right.
    const std::uint32_t elapsed = std::uint32_t(platform::GetTickCount()) - std::uint32_t(start);
    EXPECT_GE(elapsed, 25u);
    EXPECT_LT(elapsed, 60000u);
}

}  // namespace
