#pragma once
// The link context: everything IrLAP knows about the one link, module-level.
#include <array>
#include <cstdint>

#include "layers/DiscoveryLog.h"
#include "layers/FrameDescriptor.h"
#include "layers/IrLapDefs.h"
#include "layers/StackList.h"

namespace irda {

inline constexpr int kNegotiationListLength = 21;
inline constexpr int kDiscoveryInfoLength = 21;

struct IrLapContext {
    std::uint32_t deviceAddress = 0;  // ours; sent low byte first
    LapState state = LapState::Ndm;
    std::uint8_t connectionAddress = 0;  // 7-bit address shifted left (bit 0 clear)
    // A received frame is taken only when its address byte with bit 0 cleared equals this:
    // broadcast in NDM, our connection address while connecting or connected.
    std::uint8_t addressFilter = kBroadcastConnection;

    // Flags of the link's requests and waits.
    bool timerExpired = false;
    bool answeredDiscovery = false;  // we answered the discovery another station runs
    bool mediumBusy = false;         // also set while a request is in progress
    bool rxActivity = false;
    bool slotTimerRunning = false;
    bool firstResponseWait = false;  // a timer expiry is then event 14, not 1
    bool discoveryForLmp = false;    // set by IrLMP when it asked for the running discovery

    // Flags of the connection.
    bool connected = false;  // received frames are classified as NRM frames
    bool heardFromPeer = false;
    bool peerBusy = false;
    bool thresholdTimerRunning = false;
    bool primary = false;
    bool idlePause = false;
    bool disconnectRequested = false;
    bool ownAddressInDisc = false;

    // Discovery.
    std::uint8_t slotCode = 0;      // discovery flags: bits 0-1 slot count, bit 2 new address
    std::uint8_t slot = 0;          // our current slot, or our response slot when discovered
    std::uint8_t lastSlotSeen = kNoSlot;
    std::uint8_t discoveryAttempts = 0;
    std::uint8_t connectAttempts = 0;
    DiscoveryLog log;
    LsapRecord* discoveryAsker = nullptr;  // set by IrLMP with discoveryForLmp

    // Negotiation.
    std::uint8_t thresholdValue = kNoThreshold;
    std::uint32_t disconnectTimeMs = 0;

    // The received frame being handled (valid while its event is dispatched).
    const std::uint8_t* rxData = nullptr;
    std::uint8_t rxLength = 0;
    std::uint8_t rxControl = 0;
    FrameDescriptor* pendingRx = nullptr;  // held by AcceptRxFrame until the next poll
    // A frame went out (SetTxDone); its control byte tells the handlers what it was.
    bool txDonePending = false;
    std::uint8_t lastSentControl = 0;

    // The link's own frame for U, S, XID and TEST frames, and the data it may carry.
    FrameDescriptor ownFrame;
    std::array<std::uint8_t, kNegotiationListLength> negotiationData{};
    std::array<std::uint8_t, 4> ownAddressData{};

    // Data transfer.
    std::uint8_t vs = 0;  // V(s), 3 bits
    std::uint8_t vr = 0;  // V(r), 3 bits
    std::uint8_t retryCount = 0;
    std::uint8_t idleCount = 0;  // consecutive polls without data
    std::uint32_t thresholdStart = 0;
    FrameDescriptor* inFlight = nullptr;  // the one unacknowledged I-frame
    ListNode txQueue;                     // frames handed down by IrLMP, in order
};

namespace IrLap {
extern IrLapContext lap;
// A fresh context: no link, empty log and queue. Frames still queued are forgotten, not
// returned (use it only at stack start).
void reset();
}  // namespace IrLap

// The link context, as the layer's own files reach it.
inline IrLapContext& L() { return IrLap::lap; }

}  // namespace irda
