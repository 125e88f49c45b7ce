#pragma once
// The stack's clock for a running object: the monotonic clock, read whenever the stack asks for
// the time (irda::Timebase), so no thread wakes every millisecond to count.
namespace ZandrellIrDA::StackClock {

// Switches the stack's time to the monotonic clock (a clock already running keeps its count).
// False when the monotonic clock cannot time a millisecond.
bool start();

}  // namespace ZandrellIrDA::StackClock
