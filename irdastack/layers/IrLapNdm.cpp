// The normal disconnected mode: the media-busy rule, answering another station's discovery,
// accepting a connection as the secondary, and TEST.
#include "layers/IrLap.h"
#include "layers/IrLapFrames.h"
#include "layers/IrLapInternal.h"
#include "layers/LapTimer.h"
#include "layers/LapUpperHooks.h"
#include "layers/Random.h"
#include "layers/SirFramer.h"

namespace irda {

namespace {

constexpr std::uint8_t kSlotCounts[4] = {1, 6, 8, 16};
constexpr std::uint8_t kNewAddressFlag = 0x04;

std::uint8_t SlotCount(std::uint8_t slotCode) { return kSlotCounts[slotCode & 0x03]; }

// Another station's XID command: answer once per discovery, in a slot drawn at its start.
void AnswerDiscovery() {
    IrLapContext& lap = L();
    const std::uint8_t slotCode = lap.rxData[11] & 0x07;
    const std::uint8_t slot = lap.rxData[12];
    const std::uint8_t slotCount = SlotCount(slotCode);
    // A slot number at or past the slot count comes only from a faulty discoverer: there is
    // no slot left to draw (and the draw would divide by zero).
    if (slot != kNoSlot && slot >= slotCount) return;
    lap.slotCode = slotCode;

    if (slot <= lap.lastSlotSeen && slot < slotCount) {
        // A new discovery has begun: draw our slot from here to the last.
        lap.slot = std::uint8_t(slot + (NextRandom() / 8) % (slotCount - slot));
        lap.answeredDiscovery = false;
    }
    lap.lastSlotSeen = slot;
    if (slot < lap.slot || slot == kNoSlot || lap.answeredDiscovery) return;

    if (slotCode & kNewAddressFlag) {
        NewDeviceAddress();
        lap.lastSlotSeen = kNoSlot;
    }
    BuildXid(false, true, ReadDeviceAddress(lap.rxData, 3));
    lap.answeredDiscovery = true;
}

}  // namespace

void StartMediaBusyTimer() {
    L().mediumBusy = true;
    ClearRxBusy();
    StartLapTimer(kMediaBusyMs);
}

void ResetToNdm(bool keepBusy) {
    StartMediaBusyTimer();
    if (!keepBusy) L().mediumBusy = false;
    L().state = LapState::Ndm;
}

void AcceptConnection() {
    SendUa(ReadDeviceAddress(L().rxData, 2));
    ApplyConnectionParams();
    L().connected = true;
    LapUpper::hooks.broadcastLsapEvent(LsapEventType::kLinkUp, nullptr, 0);
}

void HandleNdm(LapEvent event) {
    IrLapContext& lap = L();
    switch (event) {
    case LapEvent::kWaitOver:
    case LapEvent::kRxActivity:
        if (IsRxBusy()) {
            StartMediaBusyTimer();  // heard something: wait for a quiet medium again
        } else {
            lap.mediumBusy = false;
            lap.discoveryAttempts = 0;
            lap.connectAttempts = 0;
        }
        break;
    case LapEvent::kSnrmForUs:
        lap.connectionAddress = std::uint8_t(lap.rxData[10] & ~kCrBit);
        lap.state = LapState::ConnectAccepted;
        lap.thresholdValue = FindThresholdParam(lap.rxData + 11, lap.rxLength - 11);
        AcceptConnection();
        break;
    case LapEvent::kXidCommand:
        AnswerDiscovery();
        break;
    case LapEvent::kTestCommand:
        SendTestResponse();
        break;
    // Ignored in this state.
    case LapEvent::kNone:
    case LapEvent::kIResponse:
    case LapEvent::kSResponse:
    case LapEvent::kUResponse:
    case LapEvent::kICommand:
    case LapEvent::kSCommand:
    case LapEvent::kUCommand:
    case LapEvent::kXidResponse:
    case LapEvent::kFrameSent:
    case LapEvent::kUaForUs:
    case LapEvent::kNoFirstResponse:
        break;
    }
}

void HandleConnectAccepted(LapEvent event) {
    if (event != LapEvent::kFrameSent) return;  // the UA has gone out
    IrLapContext& lap = L();
    lap.firstResponseWait = true;
    lap.state = LapState::NrmSecondary;
    StartLapTimer(kFirstPollWaitMs);
    lap.addressFilter = lap.connectionAddress;
}

}  // namespace irda
