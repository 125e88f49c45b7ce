#include "layers/NextDue.h"

#include <algorithm>

#include "layers/AppChannel.h"
#include "layers/IrLapContext.h"
#include "layers/LapTimer.h"
#include "layers/StackTimers.h"
#include "layers/Timebase.h"

namespace irda {

namespace {

std::uint32_t remaining(std::uint32_t start, std::uint32_t interval) {
    const std::uint32_t elapsed = ElapsedSince(start);
    return elapsed >= interval ? 0 : interval - elapsed;
}

}  // namespace

std::uint32_t MsUntilStackDue(std::uint32_t limit) {
    // An expiry reported to IrLAP after its poll ran in this pass, or a frame reported sent,
    // waits for the next pass.
    if (IrLap::lap.timerExpired || IrLap::lap.txDonePending) return 0;
    std::uint32_t due = limit;
    if (LapTimer::interval != 0) due = std::min(due, remaining(LapTimer::start, LapTimer::interval));
    const ListNode& head = StackTimers::timerList;
    for (const ListNode* node = head.next; node && node != &head; node = node->next) {
        const auto* timer = static_cast<const StackTimer*>(node);
        if (timer == &App::channel.tickTimer && !AppTickMatters()) continue;  // nothing to do at it
        due = std::min(due, remaining(timer->start, timer->interval));
    }
    return due;
}

}  // namespace irda
