#include "app/common/UtilityFuncs.h"

#include "app/common/CommDef.h"
#include "app/common/GlobalsAndDefs.h"
#include "platform/EventWait.h"
#include "platform/MsgBox.h"

namespace UtilityFuncs {

void WaitMs(std::int32_t ms, bool noEvents) {
    if (ms <= 0) return;
    // Both waits sleep rather than poll: the event wait sleeps in the event dispatcher and wakes
    // for each event, so a reply is handled as soon as it arrives. The elapsed time is measured
    // on a monotonic clock, so the wait needs no care when the tick count wraps.
    if (noEvents)
        platform::SleepMs(ms);
    else
        platform::PumpEvents(ms);
}

bool CheckOnline() {
    if (CommDef::ConnectMode != 0) return true;
    platform::MsgBox(QStringLiteral("Kestrix is in Offline Edit Mode - communication with an actuator is not possible."),
                     platform::MsgButtons::Ok, QStringLiteral("Not Connected...."), platform::MsgIcon::Critical);
    return false;
}

std::int16_t RemapTripOnIndex(std::int16_t index) {
    // From generation 2 on, three trip-on codes have their names at the end of the trigger texts.
    const auto type = GlobalsAndDefs::MainSoftwareType;
    if (type < 2 || type > 4) return index;
    switch (index) {
    case 22: return 32;
    case 25: return 33;
    case 27: return 31;
    default: return index;
    }
}

}  // namespace UtilityFuncs
