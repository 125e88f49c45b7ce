#pragma once
#include <array>
#include <cstdint>

// Numbers of the event monitor's playback: the slider's large step for a file's record count,
// the event count of a loaded data log, and which of the data logger's 1024 events an index
// shows.
namespace PlaybackRules {

// 0-9 records: 1; 10-49: 2; 50-99: 5; 100-499: 10; 500-999: 20; 1000-4999: 50; 5000-9999: 100;
// 10000 and more (and a negative count): 500.
int SliderLargeStep(long long playbackLast);

// The events a data log holds, by its pointer (offset, current block, wrapped): 1024 once
// wrapped, else offset / 16 + 8 x current block.
int DatalogPlaybackLast(const std::array<std::uint8_t, 3>& pointer);

// The event number (0-1023) shown at a playback index (1 = the oldest event): in a wrapped log
// the oldest event follows the newest in the circle.
int EventIndexToNumber(long long index, const std::array<std::uint8_t, 3>& pointer);

}  // namespace PlaybackRules
