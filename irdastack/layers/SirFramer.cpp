#include "layers/SirFramer.h"

#include "layers/IrLap.h"

namespace irda {

namespace Framer {
SirFramer state;

void reset() {
    state = SirFramer{};
    state.extraBofCount = kExtraBofs;
    state.rxHandler = RxHunt;
    state.rxFrame.data = state.rxBuffer.data();
}
}  // namespace Framer

int InitFramer() {
    Framer::reset();
    return 1;
}

void PumpFramer(PumpMode mode, std::uint8_t byte) {
    SirFramer& f = Framer::state;
    if (mode == PumpMode::Transmit) {
        f.txHandler();
        if (f.txDone) {
            // The frame is out: the receiver starts afresh (it heard only our own echo).
            f.rxCount = 0;
            f.transmitting = false;
            f.txDone = false;
            f.frameReady = false;
            f.inFrame = false;
            f.frameInProgress = false;
            f.rxHandler = RxHunt;
            SetTxDone(f.txFrame);
        }
        return;
    }

    if (f.transmitting) return;
    if (!f.rxActivity) {
        f.rxActivity = true;
        SetRxActivity();
    }
    f.rxByte = byte;
    f.rxHandler(byte);
    if (!f.frameReady) return;

    f.frameReady = false;
    const std::uint16_t received = f.rxCount;
    f.rxCount = 0;
    // A frame must hold address and control besides its FCS; anything shorter is no IrLAP
    // frame and is dropped here (its length would also underflow).
    if (received < kLapHeaderBytes + 2) {
        f.rxHandler = RxHunt;
        return;
    }
    f.rxFrame.data = f.rxBuffer.data();
    f.rxFrame.dataLength = std::uint8_t(received - 2);  // the FCS is not passed on
    f.rxHandler = TxIdle;                               // hold the buffer for IrLAP
    AcceptRxFrame(&f.rxFrame);
}

void ReleaseRxFrame() {
    if (!Framer::state.transmitting) Framer::state.rxHandler = RxHunt;
}

bool IsRxBusy() { return Framer::state.rxActivity; }

void ClearRxBusy() { Framer::state.rxActivity = false; }

}  // namespace irda
