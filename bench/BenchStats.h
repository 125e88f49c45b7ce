#pragma once
// Figures the benchmarks take from their own timings.
#include <algorithm>
#include <chrono>
#include <vector>

namespace benchstats {

using Clock = std::chrono::steady_clock;

// The median, which one late wake-up of a loaded machine does not move.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Time since `start` in the unit given (std::milli, std::micro).
template <typename Unit>
double since(Clock::time_point start) {
    return std::chrono::duration<double, Unit>(Clock::now() - start).count();
}

}  // namespace benchstats
