// Data transfer in the normal response mode, window of one frame: I-frames and their
// acknowledgement, RR/RNR, the link-disconnect threshold, beam interrupts and the primary's
// idle pause.
#include "layers/IrLap.h"
#include "layers/IrLapFrames.h"
#include "layers/IrLapInternal.h"
#include "layers/LapTimer.h"
#include "layers/LapUpperHooks.h"
#include "layers/Timebase.h"

namespace irda {

namespace {

std::uint8_t Previous(std::uint8_t sequence) { return std::uint8_t((sequence - 1) & 7); }

// The RR that keeps the link alive when there is nothing to send. The primary polls at once
// ten times in a row, then pauses 460 ms before each further poll until data flows again.
void SendIdlePoll() {
    IrLapContext& lap = L();
    if (!lap.primary) {
        SendSupervisory(kCodeRr);
    } else if (lap.idleCount <= kIdlePollsBeforePause) {
        ++lap.idleCount;
        SendSupervisory(kCodeRr);
    } else if (!lap.idlePause) {
        lap.idlePause = true;
        StartLapTimer(kIdlePauseMs);
    } else {
        SendSupervisory(kCodeRr);
    }
}

// After each frame sent in NRM: wait for the peer's answer.
void AwaitResponse() {
    if (!CheckThreshold()) return;  // the link is gone
    L().heardFromPeer = false;
    L().idlePause = false;
    StartLapTimer(kResponseWaitMs);
}

}  // namespace

void ReturnInFlightFrame() {
    FrameDescriptor* frame = L().inFlight;
    if (!frame) return;
    L().inFlight = nullptr;
    frame->headerLength = std::uint8_t(frame->headerLength - kLapHeaderBytes);  // as it was queued
    LapUpper::hooks.onFrameSent(frame);
}

int QueueLapFrame(FrameDescriptor* frame) {
    if (!L().connected) return kLapNotConnected;
    InsertBefore(&L().txQueue, frame);
    return kLapAccepted;
}

void EndIdlePause() {
    IrLapContext& lap = L();
    // The pause ends as a wait that ran out (the poll then takes the data), never from inside
    // a send already under way.
    if (lap.state == LapState::NrmPrimary && lap.idlePause) StartLapTimer(1);
}

void SendNextIFrameOrRr() {
    IrLapContext& lap = L();
    if (lap.disconnectRequested) {
        lap.disconnectRequested = false;
        StartClosing();
        return;
    }
    if (!lap.peerBusy) {
        if (lap.inFlight) {
            // Not acknowledged: the same frame again, with the same N(s).
            lap.inFlight->headerLength = std::uint8_t(lap.inFlight->headerLength - kLapHeaderBytes);
            lap.vs = Previous(lap.vs);
            SendIFrame(lap.inFlight);
            return;
        }
        if (ListEmpty(lap.txQueue)) LapUpper::hooks.offerLsapFrames();
        if (!ListEmpty(lap.txQueue)) {
            lap.inFlight = static_cast<FrameDescriptor*>(RemoveFirst(lap.txQueue));
            SendIFrame(lap.inFlight);
            return;
        }
    }
    SendIdlePoll();
}

bool CheckNr() {
    IrLapContext& lap = L();
    const std::uint8_t nr = lap.rxControl >> 5;
    if (nr == lap.vs) {
        lap.heardFromPeer = true;
        ReturnInFlightFrame();  // acknowledged
        return true;
    }
    // The peer has not taken the frame in flight: it goes again at the next send.
    if (lap.inFlight && nr == Previous(lap.vs)) return true;
    StartClosing();
    return false;
}

void ReceivedIFrame() {
    IrLapContext& lap = L();
    lap.idleCount = 0;
    StopLapTimer();
    if (!CheckNr()) return;
    const std::uint8_t ns = (lap.rxControl >> 1) & 7;
    if (ns != lap.vr) {
        SendSupervisory(kCodeRr);  // ask again for the frame we expect
        return;
    }
    lap.vr = std::uint8_t((lap.vr + 1) & 7);
    LapUpper::hooks.demuxLmpFrame(lap.rxData, lap.rxLength);
    SendNextIFrameOrRr();
}

void ReceivedSFrame() {
    IrLapContext& lap = L();
    StopLapTimer();
    if (!CheckNr()) return;
    switch (lap.rxControl & 0x0F) {
    case 0x05:  // RNR
        lap.heardFromPeer = true;
        lap.peerBusy = true;
        break;
    case 0x01:  // RR
        lap.peerBusy = false;
        break;
    default:  // REJ, SREJ: the frame in flight goes again anyway
        break;
    }
    SendNextIFrameOrRr();
}

bool CheckThreshold() {
    IrLapContext& lap = L();
    if (lap.heardFromPeer) {
        lap.thresholdTimerRunning = false;
        return true;
    }
    if (!lap.thresholdTimerRunning) {
        lap.thresholdTimerRunning = true;
        lap.thresholdStart = GetTickMs();
        return true;
    }
    if (ElapsedSince(lap.thresholdStart) >= lap.disconnectTimeMs) {
        ResetLink();
        return false;
    }
    return true;
}

bool OnBeamInterrupt() {
    IrLapContext& lap = L();
    if (lap.idlePause) {
        lap.idlePause = false;
        return true;
    }
    LapUpper::hooks.postClientEvent(kClientEvBeamInterrupt, lap.log.entries[0]);
    lap.heardFromPeer = false;
    if (!CheckThreshold()) return false;
    lap.idlePause = false;
    return true;
}

void HandleNrmSecondary(LapEvent event) {
    IrLapContext& lap = L();
    switch (event) {
    case LapEvent::kWaitOver:
        if (OnBeamInterrupt()) StartLapTimer(kResponseWaitMs);
        break;
    case LapEvent::kICommand:
        ReceivedIFrame();
        break;
    case LapEvent::kSCommand:
        ReceivedSFrame();
        break;
    case LapEvent::kUCommand:
        StopLapTimer();
        lap.heardFromPeer = true;
        if (lap.rxControl == kCtrlDisc)
            SendSupervisory(kCodeUa);
        else if (lap.rxControl == kCtrlSnrm)
            StartClosing();
        else if (lap.rxControl == kCtrlTest)
            SendTestResponse();
        else
            SendSupervisory(kCodeRr);
        break;
    case LapEvent::kFrameSent:
        if (lap.lastSentControl == kCtrlUa)
            ResetLink();  // our UA to the peer's DISC has gone out
        else
            AwaitResponse();
        break;
    case LapEvent::kNoFirstResponse:  // no poll within 1500 ms of our UA
        ResetLink();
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

void HandleNrmPrimary(LapEvent event) {
    IrLapContext& lap = L();
    switch (event) {
    case LapEvent::kWaitOver:
        if (lap.idlePause || lap.disconnectRequested) {
            SendNextIFrameOrRr();
            lap.idlePause = false;
        } else if (OnBeamInterrupt()) {
            SendSupervisory(kCodeRr);
        }
        break;
    case LapEvent::kIResponse:
        ReceivedIFrame();
        break;
    case LapEvent::kSResponse:
        ReceivedSFrame();
        break;
    case LapEvent::kUResponse:
        StopLapTimer();
        lap.heardFromPeer = true;
        if (lap.rxControl == kCtrlDisc || lap.rxControl == kCtrlFrmr) {
            lap.retryCount = 0;
            StartClosing();
        } else {
            SendSupervisory(kCodeRr);
        }
        break;
    case LapEvent::kICommand:
    case LapEvent::kSCommand:  // another primary on our address
        ResetLink();
        break;
    case LapEvent::kFrameSent:
        AwaitResponse();
        break;
    case LapEvent::kNoFirstResponse:
        if (lap.retryCount >= kMaxRetries) {
            ResetLink();
        } else {
            SendSupervisory(kCodeRr);
            ++lap.retryCount;
            lap.firstResponseWait = true;
        }
        break;
    // Ignored in this state.
    case LapEvent::kNone:
    case LapEvent::kSnrmForUs:
    case LapEvent::kXidCommand:
    case LapEvent::kUCommand:
    case LapEvent::kXidResponse:
    case LapEvent::kRxActivity:
    case LapEvent::kUaForUs:
    case LapEvent::kTestCommand:
        break;
    }
}

}  // namespace irda
