/*
 * The count is asked for through ZRfunc and its answer is picked up from the shared
 * CommDef::ReplyData4; the sync record is touched only once that exchange has succeeded.
 */
#include "app/session/ActuatorClock.h"

#include <QDateTime>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CommsLog.h"
#include "app/comms/CoreExchange.h"
#include "app/common/GlobalsAndDefs.h"
#include "platform/DateText.h"

namespace UtilityFuncs {

bool ReadActuatorClock() {
    constexpr std::uint8_t kReturnCurrentTime = 0x20;
    FuncRequest request = MakeRequest(kReturnCurrentTime);
    if (!ZRfunc(request)) return false;

    ClockSyncRecord& sync = GlobalsAndDefs::ClockSync;
    const auto& r = CommDef::ReplyData4;  // least significant byte first
    // Each byte is widened to 32 bits before its shift, so a high top byte stays unsigned: bytes
    // 10 27 00 00 (hex) give 0x2710, which is 10000.
    const std::uint32_t count = std::uint32_t(r[0]) | std::uint32_t(r[1]) << 8 | std::uint32_t(r[2]) << 16 |
                                std::uint32_t(r[3]) << 24;
    const QDateTime now = QDateTime::currentDateTime();
    sync.ClockCount = double(count);
    CommsLinks::serialLog().AppendText(QStringLiteral("ZR Clock Count: ") + QString::number(count) +
                                       QStringLiteral(" , PC Time: ") + platform::GeneralDateTimeText(now));
    sync.setPCTime(now);
    return true;
}

}  // namespace UtilityFuncs
