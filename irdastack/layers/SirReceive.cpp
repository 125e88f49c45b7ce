// The framer's receive handlers: one received byte each.
#include <algorithm>

#include "layers/Fcs.h"
#include "layers/SirFramer.h"

namespace irda {

namespace {

void Abandon() {
    F().inFrame = false;
    F().rxHandler = RxHunt;
}

void RestartFrame() {
    F().rxCount = 0;
    F().rxHandler = RxFirstByte;
}

}  // namespace

void RxHunt(std::uint8_t byte) {
    if (byte == kSirBof) RestartFrame();
}

void RxFirstByte(std::uint8_t byte) {
    SirFramer& f = F();
    if (byte == kSirBof) return;  // more BOFs before the frame
    if (byte == kSirEof) {
        f.rxHandler = RxHunt;
        return;
    }
    f.inFrame = true;
    f.rxFcs = kFcsInitial;
    if (byte == kSirEscape)
        f.rxHandler = RxEscaped;
    else
        RxStoreByte(byte);
}

void RxStoreByte(std::uint8_t byte) {
    SirFramer& f = F();
    if (f.rxCount >= kRxBufferSize) {
        Abandon();  // longer than any frame the link carries
        return;
    }
    f.rxBuffer[f.rxCount++] = byte;
    f.rxFcs = UpdateFcs(f.rxFcs, &byte, 1);
    f.rxHandler = RxInFrame;
}

void RxInFrame(std::uint8_t byte) {
    SirFramer& f = F();
    switch (byte) {
    case kSirEscape:
        f.rxHandler = RxEscaped;
        break;
    case kSirBof:
        RestartFrame();
        break;
    case kSirEof:
        if (f.rxFcs == kFcsGood) f.frameReady = true;
        f.inFrame = false;
        f.rxHandler = RxHunt;
        break;
    default:
        RxStoreByte(byte);
        break;
    }
}

void RxEscaped(std::uint8_t byte) {
    if (byte == kSirEof)
        Abandon();
    else if (byte == kSirBof)
        RestartFrame();
    else
        RxStoreByte(std::uint8_t(byte ^ kSirEscapeXor));
}

void TxIdle(std::uint8_t /*byte*/) {}

int RxBytesStillToCome() {
    const SirFramer& f = F();
    // The shortest frame: BOF, address, control, two FCS bytes, EOF.
    constexpr int kAfterBof = kLapHeaderBytes + 2 + 1;
    constexpr int kStoredBeforeEof = kLapHeaderBytes + 2;
    if (f.transmitting) return 0;
    if (f.rxHandler == RxHunt) return f.rxByte == f.extraBofChar ? 1 + kAfterBof : 0;  // in the extra BOFs
    if (f.rxHandler == RxFirstByte) return kAfterBof;
    if (f.rxHandler == RxInFrame) return std::max(0, kStoredBeforeEof - int(f.rxCount)) + 1;
    if (f.rxHandler == RxEscaped) return 1 + std::max(0, kStoredBeforeEof - int(f.rxCount) - 1) + 1;
    return 0;  // the receiver is held for IrLAP
}

}  // namespace irda
