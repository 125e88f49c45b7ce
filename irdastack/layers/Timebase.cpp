#include "layers/Timebase.h"

#include <atomic>
#include <thread>

namespace irda {

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Written by the thread that starts the stack (or a test), read by the worker: each is one
// atomic word, and nothing else is published through them.
std::atomic<bool> useMonotonic{false};
std::atomic<std::int64_t> epochNs{0};   // the monotonic clock's reading at time 0
std::atomic<std::int64_t> offsetNs{0};  // what AdvanceTick added

}  // namespace

namespace Timebase {

void useMonotonicClock(bool on) {
    if (useMonotonic.exchange(on) != on) reset();
}

bool monotonic() { return useMonotonic.load(); }

std::chrono::nanoseconds Now() {
    std::int64_t ns = offsetNs.load(std::memory_order_relaxed);
    if (useMonotonic.load(std::memory_order_relaxed)) ns += monotonicNs() - epochNs.load(std::memory_order_relaxed);
    return std::chrono::nanoseconds(ns);
}

void reset() {
    epochNs.store(monotonicNs(), std::memory_order_relaxed);
    offsetNs.store(0, std::memory_order_relaxed);
}

void Pass(std::chrono::nanoseconds span) {
    if (span <= std::chrono::nanoseconds::zero()) return;
    if (monotonic())
        std::this_thread::sleep_for(span);
    else
        offsetNs.fetch_add(span.count(), std::memory_order_relaxed);
}

}  // namespace Timebase

std::uint32_t GetTickMs() {
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Timebase::Now()).count());
}

std::uint32_t ReadTickCounter() { return GetTickMs(); }

void ResetTick() { Timebase::reset(); }

void AdvanceTick(std::uint32_t ms) {
    offsetNs.fetch_add(std::int64_t(ms) * 1000000, std::memory_order_relaxed);
}

std::uint32_t ElapsedSince(std::uint32_t start) { return GetTickMs() - start; }

}  // namespace irda
