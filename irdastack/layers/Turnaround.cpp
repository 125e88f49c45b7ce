#include "layers/Turnaround.h"

#include "layers/Timebase.h"

namespace irda {

namespace Turnaround {
std::function<void()> idleHook;

void reset() { idleHook = nullptr; }
}  // namespace Turnaround

void WaitTurnaround() {
    const std::uint32_t start = GetTickMs();
    while (ElapsedSince(start) < kTurnaroundMs) {
        if (Turnaround::idleHook) Turnaround::idleHook();
    }
}

}  // namespace irda
