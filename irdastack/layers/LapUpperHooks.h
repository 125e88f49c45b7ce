#pragma once
// What IrLAP calls in the layers above it (IrLMP, IAS, the client's event poster). The upper
// layers install their functions here at start-up; until they do, every hook does nothing.
// IrLAP's requests to the layers below it are plain calls (IrLap.h).
#include <cstdint>
#include <functional>

#include "layers/DiscoveryLog.h"
#include "layers/FrameDescriptor.h"

namespace irda {

// Types of the endpoint events IrLAP raises (IrLMP's event numbers).
namespace LsapEventType {
inline constexpr std::uint8_t kLinkUp = 4;          // connected as secondary
inline constexpr std::uint8_t kLinkDown = 5;        // raised by the upper layers' link-down path
inline constexpr std::uint8_t kDiscoveryConfirm = 6;
inline constexpr std::uint8_t kLinkConnected = 7;   // connected as primary
inline constexpr std::uint8_t kTestReceived = 10;
}  // namespace LsapEventType

// The client's event code for a peer that stayed silent through a wait.
inline constexpr std::int16_t kClientEvBeamInterrupt = 8;

struct LapUpperHooks {
    // Stack start (InitLap, after the framer starts and before the device address is drawn):
    // the upper layers clear their data and register their endpoints (IAS start). IrLAP has
    // already cleared its own frame, queue and discovery log.
    std::function<void()> initUpper = [] {};
    // A link event for every registered endpoint: link up (4), link connected (7) or TEST
    // received (10, data = the echoed bytes; empty otherwise).
    std::function<void(std::uint8_t type, const std::uint8_t* data, std::uint8_t length)> broadcastLsapEvent =
        [](std::uint8_t, const std::uint8_t*, std::uint8_t) {};
    // The end of a discovery: event 6 with the log, for the endpoint that asked (null when the
    // discovery was not asked for by an endpoint).
    std::function<void(LsapRecord* asker, const DiscoveryLog& log)> discoveryConfirm =
        [](LsapRecord*, const DiscoveryLog&) {};
    // An in-sequence I-frame, whole: address and control are bytes 0 and 1.
    std::function<void(const std::uint8_t* frame, std::uint8_t length)> demuxLmpFrame =
        [](const std::uint8_t*, std::uint8_t) {};
    // A queued frame is done: acknowledged by the peer, or dropped because the link ended.
    std::function<void(FrameDescriptor* frame)> onFrameSent = [](FrameDescriptor*) {};
    // The link has ended (or a connect attempt timed out): flush the endpoints, broadcast link
    // down, post the client's disconnect event.
    std::function<void()> onLinkDown = [] {};
    // IrLAP may send and its queue is empty: each connected endpoint may queue one frame
    // (QueueLapFrame) now.
    std::function<void()> offerLsapFrames = [] {};
    // An event for the client program, with the discovery entry that names the device (the
    // first entry of the log).
    std::function<void(std::int16_t event, const DiscoveryEntry& device)> postClientEvent =
        [](std::int16_t, const DiscoveryEntry&) {};
};

namespace LapUpper {
extern LapUpperHooks hooks;
void reset();  // every hook back to doing nothing
}  // namespace LapUpper

}  // namespace irda
