/*
 * Runs a thread that sleeps until the next millisecond deadline and then calls OnTick for each
 * deadline that has passed. A condition variable serves as both the timer and the stop signal.
 */
#include "TickThread.h"

#include <time.h>

#include <chrono>
#include <system_error>

#include "layers/Timebase.h"

namespace ZandrellIrDA {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPeriod = std::chrono::milliseconds(1);
// A thread that was held up for longer than this (a suspended machine) starts counting afresh
// rather than firing every missed millisecond at once.
constexpr auto kMaxCatchUp = std::chrono::milliseconds(1000);

bool clockResolvesMilliseconds() {
    timespec resolution{};
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0) return false;
    return resolution.tv_sec == 0 && resolution.tv_nsec <= 1000000;
}

}  // namespace

TickThread::StartResult TickThread::start() {
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (running()) return StartResult::Started;
    if (!clockResolvesMilliseconds()) return StartResult::NoResolution;
    stopRequested_ = false;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return StartResult::NoThread;
    }
    return StartResult::Started;
}

void TickThread::stop() {
    if (!running()) return;
    {
        std::lock_guard guard(lock_);
        // Set under the lock so the thread cannot miss the notify between testing the flag and
        // going to sleep.
        stopRequested_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TickThread::run() {
    auto next = Clock::now() + kPeriod;
    std::unique_lock guard(lock_);
    while (!wake_.wait_until(guard, next, [this] { return stopRequested_; })) {
        const auto now = Clock::now();
        // After a 1500 ms stall, the loop below ticks once instead of about 1500 times.
        if (now - next > kMaxCatchUp) next = now;
        // With next at 10 ms and now at 13.4 ms, this ticks four times and leaves next at 14 ms,
        // so lateness never accumulates.
        while (next <= now) {
            irda::OnTick();
            next += kPeriod;
        }
    }
}

}  // namespace ZandrellIrDA
