// The framer's transmit side: SendFrame and the transmit handlers.
#include "layers/Fcs.h"
#include "layers/SerialOut.h"
#include "layers/SirFramer.h"
#include "layers/Turnaround.h"

namespace irda {

namespace {

bool NeedsEscape(std::uint8_t byte) { return byte == kSirEscape || byte == kSirBof || byte == kSirEof; }

// After the header: the data if there is any, else the FCS.
void AfterHeader() {
    // The header and the data share txIndex, so it starts again at 0. An empty payload must skip
    // TxData, which sends a byte before it compares the index with the length.
    F().txIndex = 0;
    F().txHandler = F().txFrame->dataLength != 0 ? TxData : TxFcsLow;
}

}  // namespace

void SendFrame(FrameDescriptor* frame) {
    SirFramer& f = F();
    f.txDone = false;
    f.escapePending = false;
    f.txFrame = frame;
    f.extraBofCount = kExtraBofs;
    f.txHandler = TxXbofs;

    // The FCS runs over the header and then the data as they are before escaping; its complement
    // goes out low byte first.
    std::uint16_t fcs = UpdateFcs(kFcsInitial, frame->header.data(), frame->headerLength);
    fcs = UpdateFcs(fcs, frame->data, frame->dataLength);
    fcs = std::uint16_t(~fcs);
    f.fcsLow = std::uint8_t(fcs & 0xFF);
    f.fcsHigh = std::uint8_t(fcs >> 8);

    WaitTurnaround();

    f.transmitting = true;
    // PumpFramer clears this flag once TxEof has set txDone, and that ends the loop.
    f.frameInProgress = true;
    while (f.frameInProgress) PumpFramer(PumpMode::Transmit);
}

bool TxEscapedByte(std::uint8_t byte) {
    SirFramer& f = F();
    // Second step of an escaped byte: the argument is ignored and the stored form goes out. For
    // example, 0xC0 leaves as 0x7D, then 0xE0.
    if (f.escapePending) {
        PutTxByte(f.escapedByte);
        f.escapePending = false;
        return true;
    }
    if (NeedsEscape(byte)) {
        // The same byte is offered again; its transformed form follows the escape.
        PutTxByte(kSirEscape);
        f.escapedByte = std::uint8_t(byte ^ kSirEscapeXor);
        f.escapePending = true;
        return false;
    }
    PutTxByte(byte);
    return true;
}

void TxXbofs() {
    SirFramer& f = F();
    // With a count of 10, ten steps send the filler and the eleventh sends the BOF.
    if (f.extraBofCount != 0) {
        --f.extraBofCount;
        PutTxByte(f.extraBofChar);
        return;
    }
    PutTxByte(kSirBof);
    f.txIndex = 0;
    if (f.txFrame->headerLength != 0)
        f.txHandler = TxHeader;
    else
        AfterHeader();
}

void TxHeader() {
    SirFramer& f = F();
    // The index moves only when TxEscapedByte returns true, so an escaped byte is offered twice
    // before the next one is taken.
    if (TxEscapedByte(f.txFrame->header[f.txIndex]) && ++f.txIndex == f.txFrame->headerLength) AfterHeader();
}

void TxData() {
    SirFramer& f = F();
    if (TxEscapedByte(f.txFrame->data[f.txIndex]) && ++f.txIndex == f.txFrame->dataLength) f.txHandler = TxFcsLow;
}

void TxFcsLow() {
    if (TxEscapedByte(F().fcsLow)) F().txHandler = TxFcsHigh;
}

void TxFcsHigh() {
    if (TxEscapedByte(F().fcsHigh)) F().txHandler = TxEof;
}

void TxEof() {
    PutTxByte(kSirEof);
    F().txDone = true;
}

}  // namespace irda
