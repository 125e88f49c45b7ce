#pragma once
// IrLAP, the link layer: what the upper layers, the framer and the IrLAP timer call.
#include <cstdint>

#include "layers/FrameDescriptor.h"
#include "layers/IrLapContext.h"

namespace irda {

// Stack start: framer, upper layers, device address, NDM with the medium held busy. Returns 1,
// or 0 when the framer fails to start.
int InitLap();
void ShutdownLap();

// The first poll of every worker pass: turns the framer's and the timer's signals into events.
void PollLap();

// Requests of the upper layers: kLapAccepted, kLapRefused or kLapNotConnected.
int RequestDiscovery(std::uint8_t slotCode);
int RequestConnect(std::uint32_t deviceAddress);
// Appends the frame (header from header[2], see FrameDescriptor) to the transmit queue.
int QueueLapFrame(FrameDescriptor* frame);
int RequestDisconnect();
// The serial port is gone: the link ends at once, in whatever state it was, as a reset ends it
// (frames back to their owners, the endpoints flushed, the client's disconnect event posted).
void LoseLink();
// An endpoint has queued data outside IrLAP's own sending: a primary in its idle pause ends the
// pause at the next pass (instead of up to 460 ms later), so the data goes with that poll.
void EndIdlePause();

// Called by the framer.
void SetTxDone(FrameDescriptor* frame);
void SetRxActivity();
void AcceptRxFrame(FrameDescriptor* frame);
// Called by the IrLAP timer.
void SetLapTimerExpired();

}  // namespace irda
