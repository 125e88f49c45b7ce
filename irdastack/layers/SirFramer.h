#pragma once
// The SIR framer: turns IrLAP frames into the asynchronous byte stream of the IrDA physical
// layer (extra BOFs, BOF 0xC0, control-escape transparency, FCS, EOF 0xC1) and back. Each side
// is a small state machine whose states are its handler functions: a transmit step appends
// exactly one byte to the serial out buffer, a receive step takes one byte from the line.
#include <array>
#include <cstdint>

#include "layers/FrameDescriptor.h"

namespace irda {

inline constexpr std::uint8_t kSirBof = 0xC0;
inline constexpr std::uint8_t kSirEof = 0xC1;
inline constexpr std::uint8_t kSirEscape = 0x7D;
inline constexpr std::uint8_t kSirEscapeXor = 0x20;
inline constexpr int kExtraBofs = 10;
// Received bytes a frame may have, its FCS included (a 64-byte payload, address, control, FCS).
inline constexpr int kRxBufferSize = 68;

using TxHandler = void (*)();
using RxHandler = void (*)(std::uint8_t);

struct SirFramer {
    // Transmit side.
    FrameDescriptor* txFrame = nullptr;
    TxHandler txHandler = nullptr;
    std::uint8_t txIndex = 0;  // within the header or the data
    std::uint8_t extraBofCount = 0;
    std::uint8_t extraBofChar = 0xFF;
    std::uint8_t fcsLow = 0;
    std::uint8_t fcsHigh = 0;
    std::uint8_t escapedByte = 0;  // the transformed byte that follows 0x7D
    bool frameInProgress = false;

    // Receive side.
    RxHandler rxHandler = nullptr;
    std::uint8_t rxByte = 0;
    std::array<std::uint8_t, kRxBufferSize> rxBuffer{};
    std::uint16_t rxCount = 0;
    std::uint16_t rxFcs = 0;
    FrameDescriptor rxFrame;  // data = rxBuffer, handed to IrLAP

    // Flags.
    bool transmitting = false;
    bool txDone = false;
    bool frameReady = false;   // a good frame was received
    bool rxActivity = false;   // some byte arrived since the flag was last cleared
    bool inFrame = false;
    bool escapePending = false;
};

namespace Framer {
extern SirFramer state;
void reset();  // as InitFramer leaves it
}  // namespace Framer

// The framer, as the layer's own files reach it.
inline SirFramer& F() { return Framer::state; }

enum class PumpMode { Transmit, Receive };

// Starts the framer: receiver hunting for a frame, flags clear. Returns 1.
int InitFramer();
// Transmits the frame completely into the serial out buffer, after the turnaround wait, then
// reports it to IrLAP as sent.
void SendFrame(FrameDescriptor* frame);
// Transmit: one transmit step. Receive: one byte from the line.
void PumpFramer(PumpMode mode, std::uint8_t byte = 0);
// Re-arms the receiver after IrLAP has dealt with the received frame.
void ReleaseRxFrame();
// Receive activity since the flag was last cleared.
bool IsRxBusy();
void ClearRxBusy();
// The fewest bytes that must still arrive before the frame being received can end (0 when none
// is under way), going by what the receiver has seen: a reader may let that many byte times
// pass before it looks again, and so miss nothing and delay nothing.
int RxBytesStillToCome();

// Transmit handlers.
void TxXbofs();
void TxHeader();
void TxData();
void TxFcsLow();
void TxFcsHigh();
void TxEof();
// Appends the byte, or its escape first: true when the byte itself is done.
bool TxEscapedByte(std::uint8_t byte);

// Receive handlers. TxIdle holds the receiver while IrLAP has the received frame.
void RxHunt(std::uint8_t byte);
void RxFirstByte(std::uint8_t byte);
void RxStoreByte(std::uint8_t byte);
void RxInFrame(std::uint8_t byte);
void RxEscaped(std::uint8_t byte);
void TxIdle(std::uint8_t byte);

}  // namespace irda
