/*
 * Turns received frames into the events that drive the link's states, and builds the frames it
 * sends in return. The two classifiers judge by the address byte, the control byte and, while not
 * connected, the length and destination; a frame that does not count becomes kNone. Apart from
 * SendIFrame, the senders share the single descriptor L().ownFrame, so starting one frame
 * overwrites the header of the one before. Payloads are attached by pointer, and sequence numbers,
 * addresses and slot values are taken from the context, which the state handlers must have set
 * beforehand.
 */
#include "layers/IrLapFrames.h"

#include <algorithm>

#include "layers/IrLap.h"
#include "layers/LapUpperHooks.h"
#include "layers/SirFramer.h"

namespace irda {

namespace {

// PI, PL, PV triples offered with SNRM and UA: 9600 bit/s only, maximum turnaround 500 ms,
// data size 64 bytes, window 1, additional BOFs, minimum turnaround 10 ms, and last the link
// disconnect threshold, whose value FillNegotiationList sets.
constexpr std::array<std::uint8_t, kNegotiationListLength> kNegotiationList = {
    0x01, 0x01, 0x02, 0x82, 0x01, 0x01, 0x83, 0x01, 0x01, 0x84, 0x01,
    0x01, 0x85, 0x01, 0x80, 0x86, 0x01, 0x03, 0x08, 0x01, kNoThreshold};
// Holds only while the threshold triple stays last in the list, with a one-byte value.
constexpr int kThresholdValueIndex = kNegotiationListLength - 1;

constexpr std::uint8_t kThresholdPi = 0x08;

// Inverse of ReadDeviceAddress: 0x12345678 is written as 78 56 34 12.
void WriteDeviceAddress(std::uint8_t* to, std::uint32_t address) {
    for (int i = 0; i < 4; ++i) to[i] = std::uint8_t(address >> (8 * i));
}

// Reads four bytes from the offset without a length, so callers test the length first.
bool ForUs(const std::uint8_t* frame, int offset) {
    const std::uint32_t destination = ReadDeviceAddress(frame, offset);
    return destination == L().deviceAddress || destination == kBroadcastDevice;
}

// Starts the link's own frame: header bytes, no data.
FrameDescriptor& OwnFrame(std::uint8_t headerLength) {
    FrameDescriptor& frame = L().ownFrame;
    // Every field is set again, or a two-byte RR sent after a UA would still carry the negotiation
    // list.
    frame.headerLength = headerLength;
    frame.data = nullptr;
    frame.dataLength = 0;
    frame.owner = nullptr;
    return frame;
}

// The address byte of an NRM frame: the primary sends commands (C/R set), the secondary responses.
std::uint8_t NrmAddress() { return std::uint8_t(L().connectionAddress | (L().primary ? kCrBit : 0)); }

}  // namespace

// The name has no terminating zero. kDiscoveryInfoLength must equal the bytes listed here: a
// larger value would send zeros after the name, a smaller one does not compile.
const std::uint8_t kDiscoveryInfo[kDiscoveryInfoLength] = {
    0x84, 0x04,  // hints: more hints follow; IrCOMM
    0x00,        // character set: ASCII
    'L', 'u', 'm', 'v', 'a', 'n', 'e', ' ', 'D', 'i', 'a', 'l', 'e', 'r', ' ', 'A', 'p', 'p'};

// --- Parsing ---

std::uint32_t ReadDeviceAddress(const std::uint8_t* frame, int offset) {
    std::uint32_t address = 0;
    // Widened before the shift, since a byte of 0x80 or more moved up by 24 does not fit a signed
    // int.
    for (int i = 0; i < 4; ++i) address |= std::uint32_t(frame[offset + i]) << (8 * i);
    return address;
}

// Needs at least two bytes, as address and control are read before the length is looked at.
LapEvent ClassifyNdmFrame(const std::uint8_t* frame, std::uint8_t length) {
    const bool command = (frame[0] & kCrBit) != 0;
    const std::uint8_t control = frame[1];
    if (command) {
        // Eleven bytes, because HandleNdm goes on to read the proposed connection address from
        // byte 10.
        if (control == kCtrlSnrm) return length >= 11 && ForUs(frame, 6) ? LapEvent::kSnrmForUs : LapEvent::kNone;
        if (control == kCtrlTest) return length >= 10 && ForUs(frame, 6) ? LapEvent::kTestCommand : LapEvent::kNone;
        if (control == kCtrlXidCommand)
            return length >= 14 && frame[2] == kXidFormat && ForUs(frame, 7) ? LapEvent::kXidCommand : LapEvent::kNone;
        return LapEvent::kNone;
    }
    // The 14-byte minimum also keeps LogResponse's info length, rxLength minus the header, from
    // going negative.
    if (control == kCtrlXidResponse)
        return length >= 14 && frame[2] == kXidFormat && ForUs(frame, 7) ? LapEvent::kXidResponse : LapEvent::kNone;
    if (control == kCtrlUa && std::uint8_t(frame[0] & ~kCrBit) == L().connectionAddress)
        return length >= 10 && ForUs(frame, 6) ? LapEvent::kUaForUs : LapEvent::kNone;
    return LapEvent::kNone;
}

LapEvent ClassifyNrmFrame(const std::uint8_t* frame, std::uint8_t /*length*/) {
    const std::uint8_t control = frame[1];
    // Without poll/final the sender has not handed over the turn to transmit, so the frame raises
    // no event.
    if ((control & kPfBit) == 0) return LapEvent::kNone;
    const bool command = (frame[0] & kCrBit) != 0;
    if ((control & 0x01) == 0) return command ? LapEvent::kICommand : LapEvent::kIResponse;
    if ((control & 0x03) == 0x01) return command ? LapEvent::kSCommand : LapEvent::kSResponse;
    return command ? LapEvent::kUCommand : LapEvent::kUResponse;
}

// Steps from parameter to parameter by 2 + PL. In 01 01 02 08 01 80 the first step moves i from 0
// to 3, where PI 0x08 matches and 0x80 is returned. A zero length skips the loop, and a PL of 0
// still advances by two, so the walk ends.
std::uint8_t FindThresholdParam(const std::uint8_t* list, int length) {
    int i = 0;
    while (i + 2 <= length) {
        const std::uint8_t pi = list[i];
        const std::uint8_t pl = list[i + 1];
        // A parameter cut off by the end of the list stops the search before its value is read.
        if (i + 2 + pl > length) break;
        if (pi == kThresholdPi && pl >= 1) return list[i + 2];
        i += 2 + pl;
    }
    return kNoThreshold;
}

// --- Building and sending ---

void FillNegotiationList(std::uint8_t threshold) {
    // The buffer is shared by SNRM and UA, so the whole list is restored before its last byte is
    // replaced.
    L().negotiationData = kNegotiationList;
    L().negotiationData[kThresholdValueIndex] = threshold;
}

void BuildXid(bool command, bool withInfo, std::uint32_t destination) {
    FrameDescriptor& frame = OwnFrame(14);
    auto& h = frame.header;
    h[0] = command ? std::uint8_t(kBroadcastConnection | kCrBit) : kBroadcastConnection;
    h[1] = command ? kCtrlXidCommand : kCtrlXidResponse;
    h[2] = kXidFormat;
    WriteDeviceAddress(&h[3], L().deviceAddress);
    // A command goes to every station, whatever destination was passed.
    WriteDeviceAddress(&h[7], command ? kBroadcastDevice : destination);
    h[11] = L().slotCode;
    // In a command this is the slot now opening, or kNoSlot in the final one; in a response it is
    // the slot AnswerDiscovery drew.
    h[12] = L().slot;
    h[13] = 0x00;  // version
    if (withInfo) {
        frame.data = kDiscoveryInfo;
        frame.dataLength = kDiscoveryInfoLength;
    }
    // Whatever is heard from now on is an answer to this command.
    if (command) ClearRxBusy();
    SendFrame(&frame);
}

void SendWithQos(std::uint32_t destination) {
    FrameDescriptor& frame = OwnFrame(11);
    auto& h = frame.header;
    h[0] = std::uint8_t(kBroadcastConnection | kCrBit);
    h[1] = kCtrlSnrm;
    WriteDeviceAddress(&h[2], L().deviceAddress);
    WriteDeviceAddress(&h[6], destination);
    // The address both sides will use once connected; HandleNdm strips the C/R bit from this byte
    // on arrival.
    h[10] = L().connectionAddress;
    FillNegotiationList(kNoThreshold);
    frame.data = L().negotiationData.data();
    frame.dataLength = kNegotiationListLength;
    SendFrame(&frame);
}

// connectionAddress and thresholdValue must already hold the values taken from the SNRM, as
// HandleNdm sets them before it calls AcceptConnection.
void SendUa(std::uint32_t destination) {
    FrameDescriptor& frame = OwnFrame(10);
    auto& h = frame.header;
    h[0] = L().connectionAddress;
    h[1] = kCtrlUa;
    WriteDeviceAddress(&h[2], L().deviceAddress);
    WriteDeviceAddress(&h[6], destination);
    FillNegotiationList(L().thresholdValue);
    frame.data = L().negotiationData.data();
    frame.dataLength = kNegotiationListLength;
    SendFrame(&frame);
}

void SendSupervisory(std::uint8_t code) {
    FrameDescriptor& frame = OwnFrame(2);
    frame.header[0] = NrmAddress();
    // The poll/final bit is added, not ORed, so the code must be passed without it.
    std::uint8_t control = std::uint8_t(code + kPfBit);
    // N(r) fills the top three bits: with vr at 3 this adds 96, or 0x60. U-frames end in binary 11
    // and are left alone.
    if ((code & 0x03) == 0x01) control = std::uint8_t(control + L().vr * 32);  // S-frames carry N(r)
    frame.header[1] = control;
    if (code == kCodeDisc && L().ownAddressInDisc) {
        L().ownAddressInDisc = false;
        // Copied into the context because the descriptor keeps only a pointer, and a local array
        // would vanish on return.
        WriteDeviceAddress(L().ownAddressData.data(), L().deviceAddress);
        frame.data = L().ownAddressData.data();
        frame.dataLength = 4;
    }
    SendFrame(&frame);
}

// Each call lengthens the header and advances vs. To repeat a frame, SendNextIFrameOrRr first
// undoes both, so that it goes out with the same N(s).
void SendIFrame(FrameDescriptor* frame) {
    frame->header[0] = NrmAddress();
    frame->header[1] = std::uint8_t(L().vr * 32 + kPfBit + L().vs * 2);
    frame->headerLength = std::uint8_t(frame->headerLength + kLapHeaderBytes);
    SendFrame(frame);
    // Data restarts the count of immediate idle polls.
    L().idleCount = 0;
    // Wraps from 7 to 0. CheckNr takes an N(r) equal to this advanced value as the
    // acknowledgement.
    L().vs = std::uint8_t((L().vs + 1) & 7);
}

void SendTestResponse() {
    const std::uint8_t headerLength = L().connected ? 2 : 10;
    // A shorter frame gets no echo; the subtraction for dataLength below would wrap around.
    if (L().rxLength < headerLength) return;
    FrameDescriptor& frame = OwnFrame(headerLength);
    if (L().connected) {
        frame.header[0] = L().connectionAddress;
    } else {
        frame.header[0] = kBroadcastConnection;
        WriteDeviceAddress(&frame.header[2], L().deviceAddress);
        // The sender's address, at offset 2 of the command, becomes the destination of the echo.
        WriteDeviceAddress(&frame.header[6], ReadDeviceAddress(L().rxData, 2));
    }
    frame.header[1] = kCtrlTest;
    frame.data = L().rxData + headerLength;
    frame.dataLength = std::uint8_t(L().rxLength - headerLength);
    LapUpper::hooks.broadcastLsapEvent(LsapEventType::kTestReceived, frame.data, frame.dataLength);
    SendFrame(&frame);
}

}  // namespace irda
