// The ends of a link: the orderly close (DISC/RD answered by UA) on either side, and the reset
// that drops the link at once.
#include "layers/IrLap.h"
#include "layers/IrLapFrames.h"
#include "layers/IrLapInternal.h"
#include "layers/LapTimer.h"
#include "layers/LapUpperHooks.h"

namespace irda {

namespace {

// A closing secondary answers each poll with RD; after four, the RD carries our address.
void SecondaryRetry() {
    IrLapContext& lap = L();
    if (lap.retryCount >= kMaxRetries)
        lap.ownAddressInDisc = true;
    else
        ++lap.retryCount;
    SendSupervisory(kCodeDisc);
}

}  // namespace

int RequestDisconnect() {
    IrLapContext& lap = L();
    if (!lap.connected) return kLapNotConnected;
    lap.disconnectRequested = true;
    if (lap.state == LapState::NrmSecondary) {
        lap.state = LapState::SecondaryClosing;
        StartLapTimer(kSecondaryCloseMs);
    } else if (lap.state == LapState::NrmPrimary && lap.idlePause) {
        // Nothing to wait for during the pause: close now.
        StopLapTimer();
        lap.disconnectRequested = false;
        StartClosing();
    }
    return kLapAccepted;
}

void LoseLink() { ResetLink(); }

void StartClosing() {
    IrLapContext& lap = L();
    if (lap.state == LapState::NrmSecondary)
        lap.state = LapState::SecondaryClosing;
    else if (lap.state == LapState::NrmPrimary)
        lap.state = LapState::PrimaryClosing;
    lap.retryCount = 0;
    SendSupervisory(kCodeDisc);
}

void HandleSecondaryClose(LapEvent event) {
    IrLapContext& lap = L();
    switch (event) {
    case LapEvent::kWaitOver:
        ResetLink();
        break;
    case LapEvent::kICommand:
    case LapEvent::kSCommand:
        StopLapTimer();
        SecondaryRetry();
        break;
    case LapEvent::kUCommand:
        if (lap.rxControl == kCtrlDisc) {
            SendSupervisory(kCodeUa);
        } else {
            StopLapTimer();
            SecondaryRetry();
        }
        break;
    case LapEvent::kFrameSent:
        if (lap.lastSentControl == kCtrlUa)
            ResetLink();
        else
            StartLapTimer(kSecondaryCloseMs);
        break;
    case LapEvent::kNoFirstResponse:
        SecondaryRetry();
        break;
    // Ignored in this state.
    case LapEvent::kNone:
    case LapEvent::kSnrmForUs:
    case LapEvent::kXidCommand:
    case LapEvent::kIResponse:
    case LapEvent::kSResponse:
    case LapEvent::kUResponse:
    case LapEvent::kXidResponse:
    case LapEvent::kRxActivity:
    case LapEvent::kUaForUs:
    case LapEvent::kTestCommand:
        break;
    }
}

void HandlePrimaryClose(LapEvent event) {
    IrLapContext& lap = L();
    switch (event) {
    case LapEvent::kWaitOver:
    case LapEvent::kNoFirstResponse:
        SendSupervisory(kCodeDisc);
        break;
    case LapEvent::kUResponse:
        if (lap.rxControl == kCtrlUa) ResetLink();
        break;
    case LapEvent::kFrameSent:
        if (lap.lastSentControl != kCtrlDisc) break;
        if (lap.retryCount >= kMaxRetries) {
            ResetLink();  // the fifth DISC has gone out unanswered
        } else {
            StartLapTimer(kResponseWaitMs);
            ++lap.retryCount;
        }
        break;
    // Ignored in this state.
    case LapEvent::kNone:
    case LapEvent::kSnrmForUs:
    case LapEvent::kXidCommand:
    case LapEvent::kIResponse:
    case LapEvent::kSResponse:
    case LapEvent::kICommand:
    case LapEvent::kSCommand:
    case LapEvent::kUCommand:
    case LapEvent::kXidResponse:
    case LapEvent::kRxActivity:
    case LapEvent::kUaForUs:
    case LapEvent::kTestCommand:
        break;
    }
}

void ResetLink() {
    IrLapContext& lap = L();
    StopLapTimer();
    lap.lastSlotSeen = kNoSlot;
    lap.connected = false;
    lap.heardFromPeer = false;
    lap.peerBusy = false;
    lap.thresholdTimerRunning = false;
    lap.primary = false;
    lap.idlePause = false;
    lap.disconnectRequested = false;
    lap.ownAddressInDisc = false;
    lap.addressFilter = kBroadcastConnection;
    ResetToNdm(true);

    // Every frame the link still held goes back to its owner as done.
    ReturnInFlightFrame();
    while (ListNode* node = RemoveFirst(lap.txQueue)) LapUpper::hooks.onFrameSent(static_cast<FrameDescriptor*>(node));

    LapUpper::hooks.onLinkDown();
}

}  // namespace irda
