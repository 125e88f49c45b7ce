#pragma once
#include <functional>

// Waits on the one user-interface thread. Waits that let events run are where replies, stream
// data, timers and clicks are handled; they sleep in the event dispatcher (no busy polling) and
// wake at once when an event arrives.
namespace platform {

// Lets window events run for up to ms milliseconds. Returns early, as soon as wakeWhen (when
// given) returns true after some events have run. Returns wakeWhen's last answer (false
// without one). Events run at least once, even when ms is 0 or less.
bool PumpEvents(int ms, const std::function<bool()>& wakeWhen = {});

// Blocks the thread for ms milliseconds without letting any event run.
void SleepMs(int ms);

// The milliseconds asked for by every PumpEvents and SleepMs so far: the program's own account of
// how long it chose to wait. Unlike the wall clock it does not grow on a busy machine, so a bound
// on a command's waiting can be checked with it.
long long RequestedWaitMs();

// Every event-running wait, outermost and nested alike, calls `begins` before it lets the first
// event run and `ends` when it returns. The window layer installs its input gate here (see
// InputGate.h), so no click starts a second command inside one that is waiting; without a
// bracket the waits are plain.
struct WaitBracket {
    std::function<void()> begins;
    std::function<void()> ends;
};
void SetWaitBracket(WaitBracket bracket);

}  // namespace platform
