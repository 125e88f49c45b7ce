#pragma once
// What IrLMP's own files share.
#include <cstdint>

#include "layers/IrLmp.h"

namespace irda {

// In an LMP header's destination selector: the frame is a control PDU.
constexpr std::uint8_t kControlBit = 0x80;

// Fills the event record and calls the endpoint's callback.
void RaiseLsapEvent(LsapRecord* lsap, std::uint8_t type, const std::uint8_t* data, std::uint8_t length,
                    FrameDescriptor* frame);

}  // namespace irda
