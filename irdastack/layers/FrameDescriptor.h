#pragma once
// A frame to send, or a frame received, inside the stack. IrLAP, IrLMP, IAS and IrCOMM own the
// descriptors they send; IrLAP's transmit queue and the endpoints' queues link them through the
// list node. On the wire a frame is its header bytes, then its data bytes, then the FCS.
#include <array>
#include <cstdint>

#include "layers/StackList.h"

namespace irda {

// IrLMP's service endpoint: defined by the upper layers; IrLAP only hands it back.
struct LsapRecord;

// Address and control bytes that IrLAP puts in front of every frame.
inline constexpr int kLapHeaderBytes = 2;

struct FrameDescriptor : ListNode {
    static constexpr int kHeaderRoom = 15;

    const std::uint8_t* data = nullptr;  // payload
    std::uint8_t dataLength = 0;
    LsapRecord* owner = nullptr;  // the endpoint that queued it, if any
    // Leading bytes. A frame queued for IrLAP (QueueLapFrame) carries the upper layers' header
    // from header[2] on, with headerLength counting those bytes only (at most 13): IrLAP writes
    // address and control into header[0..1] and counts them while it sends the frame.
    std::uint8_t headerLength = 0;
    std::array<std::uint8_t, kHeaderRoom> header{};
};

}  // namespace irda
