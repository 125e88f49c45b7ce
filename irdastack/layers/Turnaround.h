#pragma once
// The link turnaround before every frame: the framer waits 10 ms of the stack's clock so that
// the peer's receiver has turned round. The wait is timed with the clock's full resolution, not
// in whole milliseconds, so it never ends early. By default the time is let pass (Timebase::Pass:
// a running stack sleeps, and holds no processor meanwhile); a test may install an idle hook
// instead, which is called with the time still to wait and moves the stack's clock on. The hook
// is module-level: set it only under the stack lock.
#include <chrono>
#include <functional>

namespace irda {

inline constexpr unsigned kTurnaroundMs = 10;

namespace Turnaround {
using IdleHook = std::function<void(std::chrono::nanoseconds remaining)>;
extern IdleHook idleHook;  // empty: let the remaining time pass
void reset();              // removes the hook
}  // namespace Turnaround

// Returns once 10 ms of the stack's clock have passed since the call.
void WaitTurnaround();

}  // namespace irda
