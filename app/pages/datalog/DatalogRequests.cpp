/*
 * Runs short sequences of actuator requests in which the first failure stops the steps that depend
 * on it. The reads are chained with && and report plain success or failure. Clearing sends the
 * clear request, unprotects the memory, writes the stroke time constant back, optionally fills the
 * SRAM and protects again, and names the step that failed in a ClearOutcome.
 */
#include "app/pages/datalog/DatalogRequests.h"

#include "app/comms/CommFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/Frames.h"
#include "app/common/UtilityFuncs.h"
#include "app/config/SentIntoMemory.h"
#include "app/session/ActuatorClock.h"
#include "platform/MsgBox.h"

namespace DatalogRequests {

namespace {
constexpr int kStrokeTimeConstantAddress = 35;
constexpr std::uint8_t kUnprotect = 0x10;
constexpr std::uint8_t kProtect = 0x11;
constexpr std::uint8_t kSramFill = 0x2F;
const QString kProgramTitle = QStringLiteral("ZR-Kestrix");
}  // namespace

bool GetRelaySettings(std::array<std::uint8_t, 8>& s) {
    // Each peek delivers three bytes, so the reads at 47 and 55 drop the two that follow the
    // setting wanted.
    std::uint8_t unused = 0;
    // S1-S3 at 44, S4 at 47, S5-S7 at 52, S8 at 55.
    const bool read = CommFuncs::PeekUserRam3Bytes(44, s[0], s[1], s[2]) && CommFuncs::PeekUserRam3Bytes(47, s[3], unused, unused) &&
                      CommFuncs::PeekUserRam3Bytes(52, s[4], s[5], s[6]) && CommFuncs::PeekUserRam3Bytes(55, s[7], unused, unused);
    if (!read) platform::MsgBox(QStringLiteral("Error in 'GetRelaySettings' 0"), platform::MsgButtons::Ok, kProgramTitle);
    return read;
}

bool ReadDownloadHeader(std::array<std::uint8_t, 8>& relaySettings) {
    return GetRelaySettings(relaySettings) && CommFuncs::GetSoftwareVersion() && UtilityFuncs::ReadActuatorClock();
}

bool ReadStrokeTimeConstant(std::uint8_t& value) {
    std::uint8_t b0 = 0, b1 = 0, b2 = 0;
    if (!CommFuncs::PeekUserRam3Bytes(kStrokeTimeConstantAddress, b0, b1, b2)) return false;
    value = b0;
    return true;
}

ClearOutcome ClearDatalog(std::uint8_t strokeTimeConstant, bool alsoFram) {
    // Returning here is fine without a protect command, as the unprotect has not been sent yet.
    if (!SendBufferAndWait(UtilityFuncs::BuildHexCommand(QStringLiteral("2BXXXXXXXX")))) return ClearOutcome::SendFailed;
    ClearOutcome outcome = ClearOutcome::Cleared;
    // From here on a failure sets the outcome instead of returning, so control always reaches the
    // protect command below.
    if (!CommFuncs::SendSimpleCommand(kUnprotect)) {
        outcome = ClearOutcome::UnprotectFailed;
    } else if (!CommFuncs::PokeUserRam1Byte(kStrokeTimeConstantAddress, strokeTimeConstant)) {
        outcome = ClearOutcome::PokeFailed;
    } else {
        // The actuator took the constant: memory takes it as every write the actuator took.
        SentIntoMemory::Take(
            SentIntoMemory::Bytes(SentIntoMemory::BytesAtRam({{kStrokeTimeConstantAddress, {strokeTimeConstant}}})));
    }
    if (outcome == ClearOutcome::Cleared && alsoFram) {
        FuncRequest fill = MakeRequest(kSramFill, 0x7F, 0x7F, 0x00, 0x00);
        if (!ZRfunc(fill)) outcome = ClearOutcome::FramFailed;
    }
    // The memory goes back under protection before anything waits on the user.
    const bool protectedAgain = CommFuncs::SendSimpleCommand(kProtect);
    if (outcome == ClearOutcome::FramFailed)
        platform::MsgBox(QStringLiteral("Failed to Clear FRAM"), platform::MsgButtons::Ok, kProgramTitle);
    // The earliest fault wins: when both the write and the protect command fail, the caller gets
    // PokeFailed.
    if (outcome == ClearOutcome::Cleared && !protectedAgain) outcome = ClearOutcome::ProtectFailed;
    return outcome;
}

}  // namespace DatalogRequests
