#pragma once
// IrLMP with TinyTP credits: three service endpoints (LSAPs) in fixed slots over the one IrLAP
// link. Each endpoint keeps its own transmit queue; IrLMP hands IrLAP one frame per endpoint
// whenever IrLAP may send, demultiplexes received I-frames by destination selector and tells
// the endpoints about link events. TinyTP goes only as far as credits: no segmentation (the
// M bit is never set and is ignored on receipt) and no connect parameters.
#include <array>
#include <cstdint>

#include "layers/DiscoveryLog.h"
#include "layers/FrameDescriptor.h"
#include "layers/LapUpperHooks.h"
#include "layers/StackList.h"

namespace irda {

// Event types given to endpoint callbacks. Link up (4), link down (5), discovery confirm (6),
// link connected (7) and TEST received (10) are declared with IrLAP's hooks.
namespace LsapEventType {
inline constexpr std::uint8_t kConnectIndication = 0;     // data: after the header and credit
inline constexpr std::uint8_t kDisconnectIndication = 1;  // data: reason byte and what follows
inline constexpr std::uint8_t kData = 2;                  // data: the user data
inline constexpr std::uint8_t kFrameDone = 3;             // frame: acknowledged or dropped
inline constexpr std::uint8_t kConnectConfirm = 8;        // data: as for a connect indication
}  // namespace LsapEventType

// The event record, one for the module, filled in before each callback.
struct LsapEvent {
    std::uint8_t type = 0;
    const std::uint8_t* data = nullptr;
    std::uint8_t length = 0;
    FrameDescriptor* frame = nullptr;     // the frame of a frame-done event
    const DiscoveryLog* log = nullptr;    // the discovery log (count and entries)
};

using LsapCallback = void (*)(LsapRecord* lsap, const LsapEvent& event);

// A service endpoint, owned (and kept alive) by the layer that registers it.
struct LsapRecord {
    std::uint8_t ownSelector = 0;     // the slot index, set at registration
    std::uint8_t remoteSelector = 0;  // 7 bits: the peer's endpoint
    // Connection flags: none -> connect requested -> connected (on the peer's confirm), or
    // none -> connect indicated -> connected (when the owner answers with LmpConnectResponse).
    bool connectRequested = false;  // our connect PDU is out
    bool tinyTp = false;            // the endpoint uses TinyTP credits; set by the owner
    bool connected = false;
    bool connectIndicated = false;  // a peer's connect PDU arrived
    LsapCallback callback = nullptr;
    std::uint8_t sendCredit = 0;     // data frames the peer lets us send
    std::uint8_t creditToGrant = 0;  // credits to hand the peer in our next frame
    ListNode txQueue;                // frames waiting, in order
    FrameDescriptor ownFrame;        // carries credit-only PDUs (and an owner's replies)
};

// Results of the endpoint requests.
inline constexpr int kLsapRegistered = 0;
inline constexpr int kLsapTableFull = 1;
inline constexpr int kLsapNotConnected = 1;  // LmpDataRequest: the endpoint is not connected
inline constexpr int kLsapQueued = 2;        // as IrLAP's kLapAccepted

// Control PDU opcodes.
inline constexpr std::uint8_t kLmpConnect = 0x01;
inline constexpr std::uint8_t kLmpConnectConfirm = 0x81;
inline constexpr std::uint8_t kLmpDisconnect = 0x02;
inline constexpr std::uint8_t kLmpAccessMode = 0x03;  // not supported: ends the link

inline constexpr int kLsapSlots = 3;

namespace IrLmp {
struct State {
    std::array<LsapRecord*, kLsapSlots> endpoints{};  // by slot; null when free
    LsapEvent event;
};
extern State lmp;
// Empty table and a blank event record; endpoints and frames are forgotten, not returned.
void reset();
}  // namespace IrLmp

// Takes the first free slot: own selector := slot, flags cleared, empty queue, its own frame
// blank and owned by it. kLsapRegistered, or kLsapTableFull.
int RegisterLsap(LsapRecord* lsap, LsapCallback callback);
// Frees the endpoint's slot; nothing happens for an endpoint that is not registered.
void UnregisterLsap(LsapRecord* lsap);
// True while the endpoint holds its slot.
bool IsLsapRegistered(const LsapRecord* lsap);

// A six-slot discovery; when IrLAP accepts it, its confirm (event 6) goes to this endpoint.
// Returns IrLAP's result.
int LmpDiscoveryRequest(LsapRecord* lsap);
// A connect PDU (0x01) on the frame, with `credit` as TinyTP initial credit; the frame's data
// follows the header. kLapAccepted (connect requested set) or IrLAP's refusal.
int LmpConnectRequest(LsapRecord* lsap, FrameDescriptor* frame, std::uint8_t credit);
// The answer to a connect indication (0x81); when accepted the endpoint is connected.
int LmpConnectResponse(LsapRecord* lsap, FrameDescriptor* frame, std::uint8_t credit);
// Writes a control PDU header and hands the frame to IrLAP: IrLAP's result.
int BuildLmpControl(LsapRecord* lsap, FrameDescriptor* frame, std::uint8_t credit, std::uint8_t opcode);
// Appends a data frame to a connected endpoint's queue: kLsapQueued, or kLsapNotConnected.
// The frame comes back with event 3 once acknowledged or dropped.
int LmpDataRequest(LsapRecord* lsap, FrameDescriptor* frame);

// Sends what the endpoint may send now (credit-only PDU or its first queued frame).
void SendLsapData(LsapRecord* lsap);
// Clears the connection flags (TinyTP stays) and gives each queued frame back with event 3.
void FlushLsap(LsapRecord* lsap);

enum class LsapMode : std::uint8_t { Callback = 0, Send = 1, Flush = 2 };
// For each registered endpoint in slot order: callback with the event record, send, or flush.
void ForEachLsap(LsapMode mode);
// Sets the event type (and data) and calls every registered endpoint in slot order.
void BroadcastLsapEvent(std::uint8_t type, const std::uint8_t* data = nullptr, std::uint8_t length = 0);

// What IrLAP calls (installed by InstallUpperLayers).
void DemuxLmpFrame(const std::uint8_t* frame, std::uint8_t length);
void OnFrameSent(FrameDescriptor* frame);
void OnLinkDown();
void LmpDiscoveryConfirm(LsapRecord* asker, const DiscoveryLog& log);

// True while the frame waits in a queue or is IrLAP's frame in flight: queueing it again would
// tie the queues into knots, and its bytes may still go out (again, on a retransmission), so
// its owner must not rewrite them.
bool FrameInUse(const FrameDescriptor* frame);

}  // namespace irda
