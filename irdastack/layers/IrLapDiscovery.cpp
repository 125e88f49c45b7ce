// Discovery as the requester: XID commands in six slots and a final one, the discovery log,
// and a second discovery when two stations answered with the same address.
#include <algorithm>

#include "layers/IrLap.h"
#include "layers/IrLapFrames.h"
#include "layers/IrLapInternal.h"
#include "layers/LapTimer.h"
#include "layers/LapUpperHooks.h"
#include "layers/SirFramer.h"

namespace irda {

namespace {

constexpr std::uint8_t kNewAddressSlotCode = 5;  // six slots; stations draw a new address
constexpr int kXidHeaderLength = 14;

void LogResponse() {
    IrLapContext& lap = L();
    if (lap.log.count >= DiscoveryLog::kMaxEntries) return;
    DiscoveryEntry& entry = lap.log.entries[lap.log.count];
    entry.deviceAddress = ReadDeviceAddress(lap.rxData, 3);
    entry.infoLength = std::uint8_t(std::min<int>(lap.rxLength - kXidHeaderLength, DiscoveryEntry::kMaxInfo));
    std::copy_n(lap.rxData + kXidHeaderLength, entry.infoLength, entry.info.begin());
    entry.duplicate = false;
    ++lap.log.count;
}

void EndDiscovery() {
    IrLapContext& lap = L();
    ResetToNdm(false);
    const bool duplicates = MarkDuplicateDevices();
    if (lap.discoveryForLmp && duplicates) {
        // Ask every station to draw a new address and look again.
        if (RequestDiscovery(kNewAddressSlotCode) == kLapAccepted) {
            lap.discoveryForLmp = false;
            return;
        }
        // Refused: the confirm carries the log as it is, duplicates included.
    } else if (!lap.discoveryForLmp) {
        CompactDiscoveryLog();
    }
    LapUpper::hooks.discoveryConfirm(lap.discoveryAsker, lap.log);
}

}  // namespace

int RequestDiscovery(std::uint8_t slotCode) {
    IrLapContext& lap = L();
    if (lap.state != LapState::Ndm || lap.mediumBusy) return kLapRefused;
    if (lap.discoveryAttempts >= kMaxRequestAttempts) {
        ResetToNdm(true);
        return kLapRefused;
    }
    ++lap.discoveryAttempts;
    lap.mediumBusy = true;
    lap.connectAttempts = 0;
    lap.state = LapState::Discovering;
    lap.log.count = 0;
    lap.slotCode = slotCode;
    lap.slot = 0;
    SendNextXid();
    return kLapAccepted;
}

void SendNextXid() {
    IrLapContext& lap = L();
    StopLapTimer();
    if (lap.slot == kSlotsSent) lap.slot = kNoSlot;
    const bool final = lap.slot == kNoSlot;
    BuildXid(true, final, kBroadcastDevice);
    if (!final) ++lap.slot;
}

void HandleDiscovery(LapEvent event) {
    IrLapContext& lap = L();
    switch (event) {
    case LapEvent::kFrameSent:
        if (lap.slot == kNoSlot) {
            EndDiscovery();
        } else {
            StartLapTimer(kSlotMs);
            lap.slotTimerRunning = true;
        }
        break;
    case LapEvent::kWaitOver:
        // A response is still coming in: give it one more slot time.
        if (IsRxBusy() && lap.slotTimerRunning) {
            lap.slotTimerRunning = false;
            StartLapTimer(kSlotMs);
        } else {
            SendNextXid();
        }
        break;
    case LapEvent::kXidResponse:
        LogResponse();
        break;
    // Ignored in this state.
    case LapEvent::kNone:
    case LapEvent::kSnrmForUs:
    case LapEvent::kXidCommand:
    case LapEvent::kIResponse:
    case LapEvent::kSResponse:
    case LapEvent::kUResponse:
    case LapEvent::kICommand:
    case LapEvent::kSCommand:
    case LapEvent::kUCommand:
    case LapEvent::kRxActivity:
    case LapEvent::kUaForUs:
    case LapEvent::kNoFirstResponse:
    case LapEvent::kTestCommand:
        break;
    }
}

bool MarkDuplicateDevices() {
    DiscoveryLog& log = L().log;
    bool found = false;
    for (int i = 0; i < log.count; ++i) {
        for (int j = i + 1; j < log.count; ++j) {
            if (log.entries[i].deviceAddress == log.entries[j].deviceAddress) {
                log.entries[i].duplicate = true;
                log.entries[j].duplicate = true;
                found = true;
            }
        }
    }
    return found;
}

void CompactDiscoveryLog() {
    DiscoveryLog& log = L().log;
    int i = 0;
    while (i < log.count) {
        if (log.entries[i].duplicate) {
            log.entries[i] = log.entries[log.count - 1];  // the last one, looked at again
            --log.count;
        } else {
            ++i;
        }
    }
}

}  // namespace irda
