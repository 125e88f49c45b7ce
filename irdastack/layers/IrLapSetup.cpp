// Connection as the primary (SNRM, waiting for UA) and the negotiated link parameters.
#include "layers/IrLap.h"
#include "layers/IrLapFrames.h"
#include "layers/IrLapInternal.h"
#include "layers/LapTimer.h"
#include "layers/LapUpperHooks.h"
#include "layers/Random.h"

namespace irda {

namespace {

// Link disconnect times by the highest set bit of the negotiated threshold value.
constexpr std::uint32_t kDisconnectTimesMs[8] = {3000, 8000, 12000, 16000, 20000, 25000, 30000, 40000};

}  // namespace

int RequestConnect(std::uint32_t deviceAddress) {
    IrLapContext& lap = L();
    if (lap.state != LapState::Ndm || lap.mediumBusy) return kLapRefused;
    if (lap.connectAttempts >= kMaxRequestAttempts) {
        ResetToNdm(true);
        return kLapRefused;
    }
    ++lap.connectAttempts;
    lap.discoveryAttempts = 0;
    lap.connectionAddress = DrawConnectionAddress();
    lap.mediumBusy = true;
    SendWithQos(deviceAddress);
    lap.state = LapState::Connecting;
    lap.addressFilter = lap.connectionAddress;
    return kLapAccepted;
}

std::uint8_t DrawConnectionAddress() {
    // Neither 0 nor the broadcast address 0xFE, which every station takes as its own.
    std::uint8_t address = 0;
    do {
        address = std::uint8_t((NextRandom() % 255) & ~kCrBit);
    } while (address == 0 || address == kBroadcastConnection);
    return address;
}

void HandleSetup(LapEvent event) {
    IrLapContext& lap = L();
    switch (event) {
    case LapEvent::kFrameSent:  // the SNRM has gone out
        StartLapTimer(kUaWaitMs);
        break;
    case LapEvent::kUaForUs:
        lap.thresholdValue = FindThresholdParam(lap.rxData + 10, lap.rxLength - 10);
        lap.connected = true;
        lap.primary = true;
        ApplyConnectionParams();
        lap.state = LapState::NrmPrimary;
        StopLapTimer();
        lap.firstResponseWait = true;
        SendSupervisory(kCodeRr);
        LapUpper::hooks.broadcastLsapEvent(LsapEventType::kLinkConnected, nullptr, 0);
        break;
    case LapEvent::kWaitOver:  // no UA: one SNRM per request
        ResetToNdm(false);
        lap.addressFilter = kBroadcastConnection;
        LapUpper::hooks.onLinkDown();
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
    case LapEvent::kXidResponse:
    case LapEvent::kRxActivity:
    case LapEvent::kNoFirstResponse:
    case LapEvent::kTestCommand:
        break;
    }
}

int HighestBitIndex(std::uint8_t value) {
    int index = 0;
    for (int bit = 1; bit < 8; ++bit) {
        if (value & (1u << bit)) index = bit;
    }
    return index;
}

std::uint32_t DisconnectTimeFor(std::uint8_t thresholdValue) { return kDisconnectTimesMs[HighestBitIndex(thresholdValue)]; }

void ApplyConnectionParams() {
    IrLapContext& lap = L();
    lap.disconnectTimeMs = DisconnectTimeFor(lap.thresholdValue);
    lap.vs = 0;
    lap.vr = 0;
    lap.retryCount = 0;
    lap.idleCount = 0;
    lap.inFlight = nullptr;
}

}  // namespace irda
