// IrLAP's start, its poll and the signals it takes from the framer and the timer.
#include "layers/IrLap.h"
#include "layers/IrLapFrames.h"
#include "layers/IrLapInternal.h"
#include "layers/LapTimer.h"
#include "layers/LapUpperHooks.h"
#include "layers/Random.h"
#include "layers/SirFramer.h"

namespace irda {

int InitLap() {
    // Comes first, since the steps below store their values in the context.
    IrLap::reset();
    // On failure the upper layers have not been started.
    if (!InitFramer()) return 0;
    LapUpper::hooks.initUpper();
    NewDeviceAddress();
    // Makes the first slot heard count as the start of a new discovery in AnswerDiscovery.
    L().lastSlotSeen = kNoSlot;
    L().addressFilter = kBroadcastConnection;
    // Requests are refused until the medium has been quiet for the media-busy time.
    ResetToNdm(true);
    return 1;
}

void ShutdownLap() {}

void PollLap() {
    IrLapContext& lap = L();
    // Forget the sent frame before its event is handled: a handler may send the next frame
    // (a second discovery, an SNRM from the discovery confirm), whose report must not be lost.
    if (lap.txDonePending) {
        lap.txDonePending = false;
        DispatchLapEvent(LapEvent::kFrameSent);
    }
    if (lap.rxActivity) {
        lap.rxActivity = false;
        DispatchLapEvent(LapEvent::kRxActivity);
    }
    if (lap.pendingRx) {
        const FrameDescriptor* frame = lap.pendingRx;
        lap.pendingRx = nullptr;
        // Handlers read the frame through these context fields, which are meant for use only until
        // ReleaseRxFrame below.
        lap.rxData = frame->data;
        lap.rxLength = frame->dataLength;
        lap.rxControl = frame->data[1];
        DispatchLapEvent(lap.connected ? ClassifyNrmFrame(lap.rxData, lap.rxLength)
                                       : ClassifyNdmFrame(lap.rxData, lap.rxLength));
        ReleaseRxFrame();
    }
    if (lap.timerExpired) {
        // Saved and cleared before dispatch, because HandleNrmPrimary may set firstResponseWait
        // again for its next try.
        const bool firstResponse = lap.firstResponseWait;
        lap.timerExpired = false;
        lap.firstResponseWait = false;
        DispatchLapEvent(firstResponse ? LapEvent::kNoFirstResponse : LapEvent::kWaitOver);
    }
}

void DispatchLapEvent(LapEvent event) {
    if (event == LapEvent::kNone) return;
    // The state is read afresh for each event, so when one handler changes it, a later event in
    // the same poll goes to the new state's handler.
    switch (L().state) {
    case LapState::Ndm: HandleNdm(event); break;
    case LapState::ConnectAccepted: HandleConnectAccepted(event); break;
    case LapState::Discovering: HandleDiscovery(event); break;
    case LapState::Connecting: HandleSetup(event); break;
    case LapState::NrmSecondary: HandleNrmSecondary(event); break;
    case LapState::SecondaryClosing: HandleSecondaryClose(event); break;
    case LapState::NrmPrimary: HandleNrmPrimary(event); break;
    case LapState::PrimaryClosing: HandlePrimaryClose(event); break;
    }
}

void SetTxDone(FrameDescriptor* frame) {
    L().txDonePending = true;
    // Lets HandleNrmSecondary recognise that its UA to a DISC has gone out and reset the link.
    L().lastSentControl = frame->header[1];
}

void SetRxActivity() { L().rxActivity = true; }

void AcceptRxFrame(FrameDescriptor* frame) {
    // C/R is masked off so that commands and responses both match. A frame kept here is released
    // by PollLap after its event.
    if (std::uint8_t(frame->data[0] & ~kCrBit) == L().addressFilter)
        L().pendingRx = frame;
    else
        ReleaseRxFrame();
}

// PollLap decides whether this means kWaitOver or kNoFirstResponse.
void SetLapTimerExpired() { L().timerExpired = true; }

}  // namespace irda
