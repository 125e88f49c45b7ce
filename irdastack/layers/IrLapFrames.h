#pragma once
// IrLAP's frames, built and parsed in one place. The senders fill the link's own frame (or the
// I-frame in flight) and hand it to the framer.
#include <cstdint>

#include "layers/FrameDescriptor.h"
#include "layers/IrLapDefs.h"

namespace irda {

// --- Parsing ---
// A 32-bit address sent low byte first at frame[offset].
std::uint32_t ReadDeviceAddress(const std::uint8_t* frame, int offset);
// The event of a received frame while not connected (kNone when ignored).
LapEvent ClassifyNdmFrame(const std::uint8_t* frame, std::uint8_t length);
// The event of a received frame while connected; only frames with the poll/final bit count.
LapEvent ClassifyNrmFrame(const std::uint8_t* frame, std::uint8_t length);
// The first PV byte of the first link-disconnect-threshold parameter (PI 0x08) that fits whole
// within the list; kNoThreshold when there is none.
std::uint8_t FindThresholdParam(const std::uint8_t* list, int length);

// --- Building and sending ---
// An XID command (to every station) or response (to `destination`), with the discovery info
// or without.
void BuildXid(bool command, bool withInfo, std::uint32_t destination);
// SNRM to the device, with the negotiation list offering every threshold.
void SendWithQos(std::uint32_t destination);
// UA to an SNRM from `destination`, with the negotiation list carrying the negotiated threshold.
void SendUa(std::uint32_t destination);
// An S- or U-frame of two bytes: RR (with N(r)), DISC/RD or UA. DISC/RD carries our device
// address when the own-address-in-DISC flag is set (and clears it).
void SendSupervisory(std::uint8_t code);
// The frame in flight as an I-frame: address and control in front of its header.
void SendIFrame(FrameDescriptor* frame);
// Echoes a TEST command that is being handled (the received frame in the context).
void SendTestResponse();

// The negotiation list as sent, with the given threshold value.
void FillNegotiationList(std::uint8_t threshold);
extern const std::uint8_t kDiscoveryInfo[];  // kDiscoveryInfoLength bytes

}  // namespace irda
