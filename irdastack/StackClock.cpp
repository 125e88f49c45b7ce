/*
 * Switches the stack to the monotonic clock, but only after checking that it resolves 1 ms
 * (1000000 ns) or finer.
 */
#include "StackClock.h"

#include <time.h>

#include "layers/Timebase.h"

namespace ZandrellIrDA::StackClock {

bool start() {
    timespec resolution{};
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0) return false;
    if (resolution.tv_sec != 0 || resolution.tv_nsec > 1000000) return false;
    irda::Timebase::useMonotonicClock(true);
    return true;
}

}  // namespace ZandrellIrDA::StackClock
