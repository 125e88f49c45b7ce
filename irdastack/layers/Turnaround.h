#pragma once
// The link turnaround before every frame: the framer waits 10 ms of the tick so that the peer's
// receiver has turned round. The wait polls the tick; the idle hook is called on every turn of
// the loop (the worker may yield there; tests advance the tick so that they never wait).
#include <functional>

namespace irda {

inline constexpr unsigned kTurnaroundMs = 10;

namespace Turnaround {
extern std::function<void()> idleHook;  // empty: a plain busy wait
void reset();                            // removes the hook
}  // namespace Turnaround

// Returns once 10 ms of the tick have passed since the call.
void WaitTurnaround();

}  // namespace irda
