// IrLMP's receiving side: each in-sequence I-frame goes to the endpoint its destination selector
// names. A frame the stack cannot map to an endpoint in a sound state is a protocol violation
// and ends the whole IrLAP link.
#include <algorithm>

#include "layers/IrLap.h"
#include "layers/IrLmp.h"
#include "layers/IrLmpInternal.h"

namespace irda {

namespace {

// Byte positions in the whole IrLAP frame (address and control are bytes 0 and 1).
constexpr int kDestination = 2;
constexpr int kSource = 3;
constexpr int kOpcode = 4;       // control PDUs
constexpr int kParameter = 5;    // control PDUs: the disconnect reason
constexpr int kDataStart = 4;    // data PDUs
constexpr int kInitialCredit = 6;  // TinyTP control PDUs
constexpr std::uint8_t kSelectorMask = 0x7F;
constexpr std::uint8_t kTinyTpFlag = 0x80;  // M bit in data, parameters flag in connect PDUs

// Where an accepted PDU's data starts, or nothing when the frame ended the link.
struct Payload {
    const std::uint8_t* data;
    std::uint8_t length;
};

void Violation() { RequestDisconnect(); }

Payload From(const std::uint8_t* frame, std::uint8_t length, int start) {
    return {frame + start, std::uint8_t(length - start)};
}

bool Connecting(const LsapRecord* lsap) { return lsap->connectRequested || lsap->connected || lsap->connectIndicated; }

void AddSendCredit(LsapRecord* lsap, std::uint8_t creditByte) {
    // Held at the top rather than wrapped: a peer's surplus must not turn into a shortage.
    lsap->sendCredit = std::uint8_t(std::min(0xFF, lsap->sendCredit + (creditByte & 0x7F)));
}

void ReceiveData(LsapRecord* lsap, const std::uint8_t* frame, std::uint8_t length) {
    const std::uint8_t source = frame[kSource] & kSelectorMask;
    if (source != lsap->remoteSelector || !lsap->connected) return Violation();
    Payload payload = From(frame, length, kDataStart);
    if (lsap->tinyTp) {
        if (payload.length == 0) return;
        AddSendCredit(lsap, payload.data[0]);
        if (payload.length == 1) return;  // credit only: nothing for the owner
        ++payload.data;
        --payload.length;
    }
    RaiseLsapEvent(lsap, LsapEventType::kData, payload.data, payload.length, nullptr);
}

// The TinyTP part of a connect or connect confirm: the peer's initial credit, and no
// parameters (this stack negotiates none). False when the frame ended the link.
bool TakeInitialCredit(LsapRecord* lsap, const std::uint8_t* frame, std::uint8_t length) {
    if (length <= kInitialCredit) {
        Violation();
        return false;
    }
    if (frame[kInitialCredit] & kTinyTpFlag) {
        Violation();
        return false;
    }
    lsap->sendCredit = frame[kInitialCredit] & 0x7F;
    return true;
}

// The data of a connect or connect confirm: after the header, and after the credit for TinyTP.
Payload ConnectPayload(const LsapRecord* lsap, const std::uint8_t* frame, std::uint8_t length, int headerLength) {
    return From(frame, length, lsap->tinyTp ? kInitialCredit + 1 : headerLength);
}

void ReceiveControl(LsapRecord* lsap, const std::uint8_t* frame, std::uint8_t length) {
    if (length < 5) return;
    const int headerLength = length == 5 ? 5 : 6;
    const std::uint8_t source = frame[kSource] & kSelectorMask;
    switch (frame[kOpcode]) {
    case kLmpConnect: {
        if (Connecting(lsap)) return Violation();
        if (lsap->tinyTp && !TakeInitialCredit(lsap, frame, length)) return;
        lsap->remoteSelector = source;
        lsap->connectIndicated = true;
        const Payload payload = ConnectPayload(lsap, frame, length, headerLength);
        RaiseLsapEvent(lsap, LsapEventType::kConnectIndication, payload.data, payload.length, nullptr);
        return;
    }
    case kLmpConnectConfirm: {
        if (source != lsap->remoteSelector || !lsap->connectRequested) {
            // A late or doubled confirm is harmless while a connection exists or is being made.
            if (!Connecting(lsap)) Violation();
            return;
        }
        if (lsap->tinyTp && !TakeInitialCredit(lsap, frame, length)) return;
        lsap->connectRequested = false;
        lsap->connected = true;
        const Payload payload = ConnectPayload(lsap, frame, length, headerLength);
        RaiseLsapEvent(lsap, LsapEventType::kConnectConfirm, payload.data, payload.length, nullptr);
        return;
    }
    case kLmpDisconnect: {
        if (source != lsap->remoteSelector || !(lsap->connectRequested || lsap->connected)) return;
        FlushLsap(lsap);
        // The reason byte and anything after it.
        const Payload payload = From(frame, length, kParameter);
        RaiseLsapEvent(lsap, LsapEventType::kDisconnectIndication, payload.data, payload.length, nullptr);
        return;
    }
    case kLmpAccessMode:
        return Violation();
    default:
        return;
    }
}

}  // namespace

void DemuxLmpFrame(const std::uint8_t* frame, std::uint8_t length) {
    if (length < 4) return;
    const std::uint8_t destination = frame[kDestination] & kSelectorMask;
    LsapRecord* lsap = destination < kLsapSlots ? IrLmp::lmp.endpoints[destination] : nullptr;
    if (!lsap) return Violation();
    if (frame[kDestination] & kControlBit)
        ReceiveControl(lsap, frame, length);
    else
        ReceiveData(lsap, frame, length);
}

}  // namespace irda
