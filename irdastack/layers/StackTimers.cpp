#include "layers/StackTimers.h"

#include <algorithm>

#include "layers/Timebase.h"

namespace irda {

namespace StackTimers {
ListNode timerList;

void reset() { InitList(timerList); }
}  // namespace StackTimers

namespace {

StackTimer* AsTimer(ListNode* node) { return static_cast<StackTimer*>(node); }

bool IsDue(const StackTimer* timer, std::uint32_t now) { return now - timer->start >= timer->interval; }

// (Re)starts the timer as if started at `start` (now or earlier).
void StartTimerFrom(StackTimer* timer, std::uint32_t start) {
    ListNode& head = StackTimers::timerList;
    CancelTimer(timer);
    const std::uint32_t now = GetTickMs();
    timer->start = start;
    const std::uint32_t elapsed = now - start;
    const std::uint32_t remaining = elapsed >= timer->interval ? 0 : timer->interval - elapsed;

    // Keep the list ordered by remaining time: due timers stay in front, and among equal
    // remaining times the timer started last goes last.
    ListNode* position = head.next;
    for (; position != &head; position = position->next) {
        const StackTimer* other = AsTimer(position);
        const std::uint32_t otherElapsed = now - other->start;
        if (otherElapsed >= other->interval) continue;
        if (other->interval - otherElapsed > remaining) break;
    }
    InsertBefore(position, timer);
}

}  // namespace

void StartTimer(StackTimer* timer) { StartTimerFrom(timer, GetTickMs()); }

void RestartTimerOnPeriod(StackTimer* timer) {
    if (timer->interval == 0) {
        StartTimer(timer);
        return;
    }
    const std::uint32_t periods = std::max<std::uint32_t>(1, ElapsedSince(timer->start) / timer->interval);
    StartTimerFrom(timer, timer->start + periods * timer->interval);
}

void CancelTimer(StackTimer* timer) {
    // A timer is linked exactly while it runs (or waits to fire in PollTimers).
    if (timer->next) UnlinkNode(timer);
}

void PollTimers() {
    ListNode& head = StackTimers::timerList;
    if (ListEmpty(head)) return;
    const std::uint32_t now = GetTickMs();

    // Move the due timers aside first, then fire them in order. A callback may restart or
    // cancel timers, its own or others: a restarted timer (even with interval 0) fires at a
    // later poll, and a timer cancelled before its turn does not fire.
    ListNode expiring;
    InitList(expiring);
    while (!ListEmpty(head) && IsDue(AsTimer(head.next), now)) {
        ListNode* node = head.next;
        UnlinkNode(node);
        InsertBefore(&expiring, node);
    }
    while (ListNode* node = RemoveFirst(expiring)) {
        StackTimer* timer = AsTimer(node);
        if (timer->callback) timer->callback(timer);
    }
}

}  // namespace irda
