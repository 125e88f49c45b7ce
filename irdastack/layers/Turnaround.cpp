/*
 * Holds the caller until a fixed end time on the stack's clock.
 */
#include "layers/Turnaround.h"

#include "layers/Timebase.h"

namespace irda {

namespace Turnaround {
IdleHook idleHook;

void reset() { idleHook = nullptr; }
}  // namespace Turnaround

void WaitTurnaround() {
    const std::chrono::nanoseconds end = Timebase::Now() + std::chrono::milliseconds(kTurnaroundMs);
    // The clock is read again each round, so a hook may advance it in several smaller steps.
    for (std::chrono::nanoseconds now = Timebase::Now(); now < end; now = Timebase::Now()) {
        if (Turnaround::idleHook)
            Turnaround::idleHook(end - now);
        else
            Timebase::Pass(end - now);
    }
}

}  // namespace irda
