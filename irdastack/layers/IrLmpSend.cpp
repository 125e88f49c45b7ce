// IrLMP's sending side: control and data PDU headers, the endpoints' queues and the TinyTP
// credit rules that decide what an endpoint may send.
#include "layers/IrLap.h"
#include "layers/IrLapContext.h"
#include "layers/IrLmp.h"
#include "layers/IrLmpInternal.h"

namespace irda {

namespace {

// IrLMP's header starts after IrLAP's address and control bytes.
constexpr int kLmpHeaderStart = kLapHeaderBytes;
constexpr std::uint8_t kCreditMask = 0x7F;  // TinyTP credit byte; bit 7 (M or parameters) sent 0

// Destination and source selectors and, for TinyTP, the credit byte. Granting hands over every
// credit to grant; a frame with user data uses one of our send credits.
void BuildLmpDataHeader(LsapRecord* lsap, FrameDescriptor* frame) {
    auto& header = frame->header;
    header[kLmpHeaderStart] = lsap->remoteSelector & 0x7F;
    header[kLmpHeaderStart + 1] = lsap->ownSelector;
    frame->headerLength = 2;
    if (lsap->tinyTp) {
        header[kLmpHeaderStart + 2] = lsap->creditToGrant & kCreditMask;
        lsap->creditToGrant = 0;
        frame->headerLength = 3;
        if (frame->dataLength > 0) --lsap->sendCredit;
    }
}

}  // namespace

bool FrameInUse(const FrameDescriptor* frame) { return frame->next != nullptr || frame == IrLap::lap.inFlight; }

int BuildLmpControl(LsapRecord* lsap, FrameDescriptor* frame, std::uint8_t credit, std::uint8_t opcode) {
    if (FrameInUse(frame)) return kLapRefused;
    auto& header = frame->header;
    header[kLmpHeaderStart] = std::uint8_t((lsap->remoteSelector & 0x7F) | kControlBit);
    header[kLmpHeaderStart + 1] = lsap->ownSelector;
    header[kLmpHeaderStart + 2] = opcode;
    header[kLmpHeaderStart + 3] = 0x00;  // parameter byte
    frame->headerLength = 4;
    frame->owner = lsap;
    if (lsap->tinyTp) {
        // The initial credit carries whatever the owner meant to grant.
        header[kLmpHeaderStart + 4] = credit & kCreditMask;
        lsap->creditToGrant = 0;
        frame->headerLength = 5;
    }
    return QueueLapFrame(frame);
}

int LmpConnectRequest(LsapRecord* lsap, FrameDescriptor* frame, std::uint8_t credit) {
    const int result = BuildLmpControl(lsap, frame, credit, kLmpConnect);
    if (result == kLapAccepted) lsap->connectRequested = true;
    return result;
}

int LmpConnectResponse(LsapRecord* lsap, FrameDescriptor* frame, std::uint8_t credit) {
    const int result = BuildLmpControl(lsap, frame, credit, kLmpConnectConfirm);
    if (result == kLapAccepted) {
        lsap->connectRequested = false;
        lsap->connectIndicated = false;
        lsap->connected = true;
    }
    return result;
}

int LmpDataRequest(LsapRecord* lsap, FrameDescriptor* frame) {
    if (!lsap->connected || FrameInUse(frame)) return kLsapNotConnected;
    frame->headerLength = 0;  // the header is written when the frame goes to IrLAP
    frame->owner = lsap;
    InsertBefore(&lsap->txQueue, frame);
    EndIdlePause();
    return kLsapQueued;
}

void SendLsapData(LsapRecord* lsap) {
    // Only a connected link takes frames: one taken off the queue must not be lost.
    if (!IrLap::lap.connected) return;
    const bool queueEmpty = ListEmpty(lsap->txQueue);
    if (lsap->tinyTp && lsap->creditToGrant != 0 && (queueEmpty || lsap->sendCredit == 0)) {
        // Nothing we may send, yet the peer waits for credit: a PDU that carries only that.
        FrameDescriptor* credit = &lsap->ownFrame;
        if (FrameInUse(credit)) return;
        credit->data = nullptr;
        credit->dataLength = 0;
        BuildLmpDataHeader(lsap, credit);
        QueueLapFrame(credit);
    } else if (!queueEmpty && (!lsap->tinyTp || lsap->sendCredit != 0)) {
        auto* frame = static_cast<FrameDescriptor*>(RemoveFirst(lsap->txQueue));
        BuildLmpDataHeader(lsap, frame);
        QueueLapFrame(frame);
    }
}

}  // namespace irda
