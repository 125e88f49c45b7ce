// IrLMP's endpoint table, its events and the requests that do not build frames.
#include "layers/IrLmp.h"

#include "layers/ClientEvents.h"
#include "layers/IrLap.h"
#include "layers/IrLapContext.h"
#include "layers/IrLmpInternal.h"

namespace irda {

namespace IrLmp {

State lmp;

void reset() {
    lmp = State{};
    lmp.event.log = &IrLap::lap.log;
}

}  // namespace IrLmp

namespace {

// Discovery with six slots, the stations keeping their addresses.
constexpr std::uint8_t kSixSlots = 1;

}  // namespace

bool IsLsapRegistered(const LsapRecord* lsap) {
    return lsap && lsap->ownSelector < kLsapSlots && IrLmp::lmp.endpoints[lsap->ownSelector] == lsap;
}

void RaiseLsapEvent(LsapRecord* lsap, std::uint8_t type, const std::uint8_t* data, std::uint8_t length,
                    FrameDescriptor* frame) {
    LsapEvent& event = IrLmp::lmp.event;
    event.type = type;
    event.data = data;
    event.length = length;
    event.frame = frame;
    if (lsap->callback) lsap->callback(lsap, event);
}

int RegisterLsap(LsapRecord* lsap, LsapCallback callback) {
    auto& endpoints = IrLmp::lmp.endpoints;
    for (int slot = 0; slot < kLsapSlots; ++slot) {
        if (endpoints[slot]) continue;
        lsap->ownSelector = std::uint8_t(slot);
        lsap->connectRequested = false;
        lsap->tinyTp = false;
        lsap->connected = false;
        lsap->connectIndicated = false;
        lsap->callback = callback;
        // A fresh start: credits of an earlier registration mean nothing to a new peer.
        lsap->sendCredit = 0;
        lsap->creditToGrant = 0;
        InitList(lsap->txQueue);
        lsap->ownFrame = FrameDescriptor{};
        lsap->ownFrame.owner = lsap;
        endpoints[slot] = lsap;
        return kLsapRegistered;
    }
    return kLsapTableFull;
}

void UnregisterLsap(LsapRecord* lsap) {
    if (IsLsapRegistered(lsap)) IrLmp::lmp.endpoints[lsap->ownSelector] = nullptr;
}

int LmpDiscoveryRequest(LsapRecord* lsap) {
    const int result = RequestDiscovery(kSixSlots);
    if (result == kLapAccepted) {
        IrLap::lap.discoveryForLmp = true;
        IrLap::lap.discoveryAsker = lsap;
    }
    return result;
}

void FlushLsap(LsapRecord* lsap) {
    // Flags first, so that an owner answering a returned frame cannot queue it again.
    lsap->connectRequested = false;
    lsap->connected = false;
    lsap->connectIndicated = false;
    while (ListNode* node = RemoveFirst(lsap->txQueue))
        RaiseLsapEvent(lsap, LsapEventType::kFrameDone, nullptr, 0, static_cast<FrameDescriptor*>(node));
}

void ForEachLsap(LsapMode mode) {
    // The table is read afresh for each slot: a callback may unregister its endpoint.
    for (int slot = 0; slot < kLsapSlots; ++slot) {
        LsapRecord* lsap = IrLmp::lmp.endpoints[slot];
        if (!lsap) continue;
        switch (mode) {
        case LsapMode::Callback:
            if (lsap->callback) lsap->callback(lsap, IrLmp::lmp.event);
            break;
        case LsapMode::Send:
            if (lsap->connected) SendLsapData(lsap);
            break;
        case LsapMode::Flush:
            FlushLsap(lsap);
            break;
        }
    }
}

void BroadcastLsapEvent(std::uint8_t type, const std::uint8_t* data, std::uint8_t length) {
    LsapEvent& event = IrLmp::lmp.event;
    event.type = type;
    event.data = data;
    event.length = length;
    event.frame = nullptr;
    ForEachLsap(LsapMode::Callback);
}

void OnFrameSent(FrameDescriptor* frame) {
    LsapRecord* owner = frame->owner;
    // Credit-only frames are IrLMP's own business. A frame whose owner has since left the table
    // is not reported either: that owner has been released.
    if (!owner || frame == &owner->ownFrame || !IsLsapRegistered(owner)) return;
    RaiseLsapEvent(owner, LsapEventType::kFrameDone, nullptr, 0, frame);
}

void OnLinkDown() {
    ForEachLsap(LsapMode::Flush);
    BroadcastLsapEvent(LsapEventType::kLinkDown);
    LapUpper::hooks.postClientEvent(kClientEvDisconnect, IrLap::lap.log.entries[0]);
}

void LmpDiscoveryConfirm(LsapRecord* asker, const DiscoveryLog& log) {
    if (!IsLsapRegistered(asker)) return;
    IrLmp::lmp.event.log = &log;
    RaiseLsapEvent(asker, LsapEventType::kDiscoveryConfirm, nullptr, 0, nullptr);
}

}  // namespace irda
