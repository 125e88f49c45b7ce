/*
 * Derives playback numbers from a record count or from the three-byte data-log pointer.
 */
#include "app/pages/monitor/PlaybackRules.h"

#include <cmath>

namespace PlaybackRules {

namespace {
constexpr int kEvents = 1024;
constexpr int kRecordSize = 16;
constexpr int kRecordsPerBlock = 8;
}  // namespace

int SliderLargeStep(long long n) {
    if (n < 0) return 500;
    constexpr struct {
        long long below;
        int step;
    } kSteps[] = {{10, 1}, {50, 2}, {100, 5}, {500, 10}, {1000, 20}, {5000, 50}, {10000, 100}};
    for (const auto& s : kSteps)
        if (n < s.below) return s.step;
    return 500;
}

int DatalogPlaybackLast(const std::array<std::uint8_t, 3>& pointer) {
    if (pointer[2] == 1) return kEvents;
    // Offset 48 in block 2 gives 3 + 16 = 19 events.
    return int(std::nearbyint(pointer[0] / double(kRecordSize) + pointer[1] * kRecordsPerBlock));
}

int EventIndexToNumber(long long index, const std::array<std::uint8_t, 3>& pointer) {
    if (pointer[2] != 1) return int(((index % kEvents) + kEvents) % kEvents);
    // Pointer 32, 2, 1 with index 1 gives 2 + 16 + 1 - 1 = 18, shown as 19; index 1024 comes round
    // to 18. The double remainder keeps negative values within 0 to 1023.
    const long long n = std::llround(std::nearbyint(pointer[0] / double(kRecordSize) + kRecordsPerBlock * pointer[1] + index - 1));
    const int inCircle = int(((n % kEvents) + kEvents) % kEvents);
    return inCircle == kEvents - 1 ? 0 : inCircle + 1;
}

}  // namespace PlaybackRules
