#include "app/session/UtilityFuncs.h"

#include <QApplication>
#include <QWidget>

#include "app/comms/CommDef.h"
#include "app/session/GlobalsAndDefs.h"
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

void SetFormBusy(bool busy, QWidget* form) {
    if (form) form->setEnabled(!busy);
    // The hourglass is one application-wide pointer, not a stack: nested busy calls must not
    // leave a pointer behind, so at most one override is ever pushed and "not busy" pops all.
    if (busy) {
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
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
