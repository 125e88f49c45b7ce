#include "layers/StackTimers.h"

#include "layers/Timebase.h"

namespace irda {

namespace StackTimers {
ListNode timerList;

void reset() { InitList(timerList); }
}  // namespace StackTimers

namespace {

StackTimer* AsTimer(ListNode* node) { return static_cast<StackTimer*>(node); }

bool IsDue(const StackTimer* timer, std::uint32_t now) { return now - timer->start >= timer->interval; }

}  // namespace

void StartTimer(StackTimer* timer) {
    ListNode& head = StackTimers::timerList;
    CancelTimer(timer);
    const std::uint32_t now = GetTickMs();
    timer->start = now;

    // Keep the list ordered by remaining time: due timers stay in front, and among equal
    // remaining times the timer started last goes last.
    ListNode* position = head.next;
    for (; position != &head; position = position->next) {
        const StackTimer* other = AsTimer(position);
        const std::uint32_t elapsed = now - other->start;
        if (elapsed >= other->interval) continue;
        if (other->interval - elapsed > timer->interval) break;
    }
    InsertBefore(position, timer);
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
