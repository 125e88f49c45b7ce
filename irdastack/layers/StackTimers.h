#pragma once
// Software timers of the layers: one list, ordered by remaining time, expired by PollTimers on
// every pass of the worker. A timer record is owned by the layer that declares it and is in the
// list while it runs.
#include <cstdint>

#include "layers/StackList.h"

namespace irda {

struct StackTimer : ListNode {
    std::uint32_t interval = 0;                // ms
    void (*callback)(StackTimer*) = nullptr;   // called with the timer itself when it expires
    std::uint32_t start = 0;                   // tick at which it was started
};

namespace StackTimers {
extern ListNode timerList;  // sentinel head
void reset();               // empties the list
}  // namespace StackTimers

// (Re)starts the timer from now: a running timer is moved to its new place.
void StartTimer(StackTimer* timer);
// Restarts a timer that has fired from the moment it fell due, not from now, so that a poll that
// came late does not stretch its period: a periodic timer keeps its phase. A timer more than a
// period late skips the periods it missed.
void RestartTimerOnPeriod(StackTimer* timer);
// Stops the timer if it runs; otherwise does nothing.
void CancelTimer(StackTimer* timer);
// Expires every timer that is due (a poll of the poll table).
void PollTimers();

}  // namespace irda
