/*
 * Folds the monotonic clock, which setting the date leaves alone, into 32 bits.
 */
#include "platform/Ticks.h"

#include <ctime>

namespace platform {

std::int32_t GetTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms = std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
    // 2147483648 ms comes out as -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

}  // namespace platform
