#pragma once
// The stack's one clock: a count of milliseconds that the worker's 1 ms timer thread advances
// (OnTick) and every layer reads. Elapsed times are always now - start in unsigned 32-bit
// arithmetic, so a wrap of the count from 0xFFFFFFFF to 0 disturbs no running timer.
#include <atomic>
#include <cstdint>

namespace irda {

namespace Timebase {
// Written by the timer thread, read by the worker: one atomic word, relaxed order (nothing
// else is published through it).
extern std::atomic<std::uint32_t> tick;
void reset();  // tick := 0
}  // namespace Timebase

// The 1 ms timer's callback.
void OnTick();
// The tick, in milliseconds (two names for one read, as the layers use both).
std::uint32_t GetTickMs();
std::uint32_t ReadTickCounter();
void ResetTick();
// Advances the tick by `ms` at once: tests and simulated media use it instead of waiting.
void AdvanceTick(std::uint32_t ms);
// Milliseconds since `start`, correct across a wrap of the tick.
std::uint32_t ElapsedSince(std::uint32_t start);

}  // namespace irda
