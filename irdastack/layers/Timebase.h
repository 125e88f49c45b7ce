#pragma once
// The stack's one clock, in milliseconds. A running stack reads the monotonic clock whenever
// the time is asked for (nothing ticks in the background); tests run on the offset alone and
// advance it, so they never wait. Elapsed times are always now - start in unsigned 32-bit
// arithmetic, so a wrap of the count from 0xFFFFFFFF to 0 disturbs no running timer.
#include <chrono>
#include <cstdint>

namespace irda {

namespace Timebase {
// The monotonic clock counts (the running stack), or only the offset does (the default, for
// tests and simulated media). Switching restarts the count at 0; asking for the mode the clock
// is in changes nothing.
void useMonotonicClock(bool on);
bool monotonic();
// The stack's time with the monotonic clock's resolution: the milliseconds of GetTickMs and
// what lies between them.
std::chrono::nanoseconds Now();
void reset();  // time := 0
// Lets `span` of the stack's time go by: the calling thread sleeps it on the monotonic clock, or,
// on the offset alone, the offset moves on by it at once.
void Pass(std::chrono::nanoseconds span);
}  // namespace Timebase

// The time in milliseconds (two names for one read, as the layers use both).
std::uint32_t GetTickMs();
std::uint32_t ReadTickCounter();
// Time := 0: the count starts again from this moment.
void ResetTick();
// Moves the time on by `ms` at once: tests and simulated media use it instead of waiting.
void AdvanceTick(std::uint32_t ms);
// Milliseconds since `start`, correct across a wrap of the count.
std::uint32_t ElapsedSince(std::uint32_t start);

}  // namespace irda
