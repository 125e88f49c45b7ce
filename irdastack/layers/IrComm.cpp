// The IrCOMM client's set-up and tear-down, its requests (send, read, discover) and the credit
// it keeps granted to the peer.
#include "layers/IrComm.h"

#include <algorithm>

#include "layers/IrLap.h"
#include "layers/IrLapDefs.h"

namespace irda {

namespace IrComm {

IrCommClient client;

void reset() { client = IrCommClient{}; }

}  // namespace IrComm

namespace {

// Hint bits that mark an IrCOMM device: the first hint byte's extension bit (a second byte
// follows) and the second byte's IrCOMM bit.
constexpr std::uint8_t kHintExtension = 0x80;
constexpr std::uint8_t kHintIrComm = 0x04;

}  // namespace

int InitIrComm() {
    IrCommClient& c = C();
    // A client still open keeps its slot; registering it a second time would give it two.
    if (IsLsapRegistered(&c.endpoint)) return kIrCommRefused;
    if (RegisterLsap(&c.endpoint, OnIrCommEvent) != kLsapRegistered) return kIrCommRefused;
    c.endpoint.tinyTp = true;
    InstallIrCommIasClass(c.endpoint.ownSelector);

    // Frames of an earlier link were forgotten with the stack's reset: start them unlinked. A
    // frame IrLAP still holds (our answer to a peer's connect, when the client is reopened at
    // once) stays as it is until IrLAP gives it back.
    if (!FrameInUse(&c.dataFrame)) c.dataFrame = FrameDescriptor{};
    if (!FrameInUse(&c.controlFrame)) c.controlFrame = FrameDescriptor{};
    c.state = IrCommState::kIdle;
    c.noDelta = true;
    c.controlInFlight = false;
    c.pollPending = false;
    c.connectIndicated = false;
    c.dataInFlight = false;

    c.query = IasQuery{};
    c.query.reply = c.replyBuffer.data();
    c.query.replyCapacity = std::uint8_t(c.replyBuffer.size());
    c.query.callback = OnIasResult;
    c.request = IrCommIasRequest::None;

    c.creditOutstanding = 0;
    ResetLineSettings();
    return kIrCommOpened;
}

int OpenIrComm(IrCommAppCallback application) {
    if (C().state != IrCommState::kIdle) return kIrCommRefused;
    const int result = InitIrComm();
    if (result == kIrCommOpened) C().application = application;
    return result;
}

void ReleaseIrComm() {
    IrCommClient& c = C();
    UnregisterLsap(&c.endpoint);
    RemoveIrCommIasClass();
    c.state = IrCommState::kIdle;
    c.noDelta = false;
    c.controlInFlight = false;
    c.pollPending = false;
    c.connectIndicated = false;
    c.dataInFlight = false;
    c.ring.clear();
}

int CloseIrComm() {
    IrCommClient& c = C();
    switch (c.state) {
    case IrCommState::kAskingIas:
    case IrCommState::kConnected:
        c.state = IrCommState::kClosing;
        RequestDisconnect();
        return kIrCommClosing;
    case IrCommState::kClosing:
        return kIrCommClosing;
    default:
        ReleaseIrComm();
        c.application = nullptr;
        return kIrCommClosed;
    }
}

int SendIrComm(const std::uint8_t* bytes, int count) {
    IrCommClient& c = C();
    if (c.state == IrCommState::kIdle) {
        StartIrCommDiscovery();
        return kIrCommNotSent;
    }
    if (c.state != IrCommState::kConnected || count < 0 || count > kIrCommMaxData || c.dataInFlight)
        return kIrCommNotSent;
    c.dataBuffer[0] = 0;  // no control parameters
    std::copy_n(bytes, count, c.dataBuffer.begin() + 1);
    c.dataFrame.data = c.dataBuffer.data();
    c.dataFrame.dataLength = std::uint8_t(count + 1);
    if (LmpDataRequest(&c.endpoint, &c.dataFrame) != kLsapQueued) return kIrCommNotSent;
    c.dataInFlight = true;
    return kIrCommSent;
}

int ReadIrComm(std::uint8_t* buffer, int maximum) {
    const int copied = C().ring.take(buffer, maximum);
    UpdateCredit();
    return copied;
}

void StartIrCommDiscovery() {
    if (LmpDiscoveryRequest(&C().endpoint) == kLapAccepted) C().state = IrCommState::kDiscovering;
}

const DiscoveryEntry* FindIrCommDevice(const DiscoveryLog& log) {
    const int count = std::min<int>(log.count, DiscoveryLog::kMaxEntries);
    for (int i = 0; i < count; ++i) {
        const DiscoveryEntry& entry = log.entries[std::size_t(i)];
        // Both hint bytes must be there: a shorter info field carries no IrCOMM hint.
        if (entry.infoLength < 2) continue;
        if ((entry.info[0] & kHintExtension) && (entry.info[1] & kHintIrComm)) return &entry;
    }
    return nullptr;
}

void UpdateCredit() {
    IrCommClient& c = C();
    const std::uint8_t target = c.ring.count == 0 ? 1 : 0;
    if (target == c.creditOutstanding) return;
    std::uint8_t& toGrant = c.endpoint.creditToGrant;
    if (target > c.creditOutstanding) {
        toGrant = std::uint8_t(toGrant + (target - c.creditOutstanding));
    } else {
        // A credit already on its way cannot be taken back; one not sent yet is withdrawn.
        toGrant = std::uint8_t(toGrant - std::min<int>(toGrant, c.creditOutstanding - target));
    }
    c.creditOutstanding = target;
}

void SendLineSettings() {
    IrCommClient& c = C();
    // The control frame still on its way keeps its bytes; a pending poll waits for it.
    if (FrameInUse(&c.controlFrame)) return;
    const int length = BuildControlParams(c.controlBuffer);
    c.controlFrame.data = c.controlBuffer.data();
    c.controlFrame.dataLength = std::uint8_t(length);
    // A poll is answered once IrLMP takes the frame; until then (the peer's connect still being
    // answered) it stays pending. A link loss clears it.
    if (LmpDataRequest(&c.endpoint, &c.controlFrame) == kLsapQueued) {
        c.controlInFlight = true;
        c.pollPending = false;
    }
}

}  // namespace irda
