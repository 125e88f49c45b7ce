// How the IrCOMM client connects and carries data: the endpoint's events from IrLMP and the
// answers of the peer's IAS.
//
// As the primary: a discovery picks the first IrCOMM device and IrLAP connects to it; once the
// link stands, IAS gives the device's IrCOMM selector and then its service type; with 3-wire or
// 9-wire on offer, an IrLMP connect with our control parameters and one TinyTP credit follows,
// and its confirm makes the channel connected. As the secondary, the peer's connect is answered
// and the channel is connected when that answer is done.
#include <algorithm>
#include <array>
#include <cstddef>

#include "layers/ClientEvents.h"
#include "layers/IrComm.h"
#include "layers/IrLap.h"
#include "layers/IrLapDefs.h"
#include "layers/LapUpperHooks.h"

namespace irda {

namespace {

// A GetValueByClass request: class name length and name, attribute name length and name.
template <std::size_t ClassSize, std::size_t AttributeSize>
constexpr std::array<std::uint8_t, ClassSize + AttributeSize> IasRequest(const char (&className)[ClassSize],
                                                                         const char (&attribute)[AttributeSize]) {
    std::array<std::uint8_t, ClassSize + AttributeSize> request{};
    std::size_t at = 0;
    request[at++] = std::uint8_t(ClassSize - 1);
    for (std::size_t i = 0; i + 1 < ClassSize; ++i) request[at++] = std::uint8_t(className[i]);
    request[at++] = std::uint8_t(AttributeSize - 1);
    for (std::size_t i = 0; i + 1 < AttributeSize; ++i) request[at++] = std::uint8_t(attribute[i]);
    return request;
}

constexpr auto kLsapSelRequest = IasRequest("IrDA:IrCOMM", "IrDA:TinyTP:LsapSel");
constexpr auto kParametersRequest = IasRequest("IrDA:IrCOMM", "Parameters");
static_assert(kLsapSelRequest.size() == 32 && kParametersRequest.size() == 23);

// An IAS reply as the query stores it: the object identifier, then the encoded value.
constexpr int kObjectIdBytes = 2;
constexpr std::uint8_t kIasInteger = 1;
constexpr std::uint8_t kIasOctetSequence = 2;
constexpr int kIntegerBytes = 4;
constexpr int kSequenceLengthBytes = 2;

void Notify(std::uint8_t event) {
    if (C().application) C().application(event);
}

void PostToClient(std::int16_t code) { LapUpper::hooks.postClientEvent(code, C().chosenDevice); }

// False when IAS could not take the query.
bool AskIas(IrCommIasRequest request) {
    IrCommClient& c = C();
    const bool lsapSel = request == IrCommIasRequest::LsapSel;
    c.query.request = lsapSel ? kLsapSelRequest.data() : kParametersRequest.data();
    c.query.requestLength = std::uint8_t(lsapSel ? kLsapSelRequest.size() : kParametersRequest.size());
    c.request = request;
    if (QueryIas(&c.query)) return true;
    c.request = IrCommIasRequest::None;
    return false;
}

// Our control parameters for a connect request or response, with the credit they carry.
void PrepareConnectFrame() {
    IrCommClient& c = C();
    const int length = BuildControlParams(c.controlBuffer);
    c.controlFrame.data = c.controlBuffer.data();
    c.controlFrame.dataLength = std::uint8_t(length);
    UpdateCredit();
}

void ConnectToDevice() {
    IrCommClient& c = C();
    PrepareConnectFrame();
    if (LmpConnectRequest(&c.endpoint, &c.controlFrame, c.creditOutstanding) == kLapAccepted) c.controlInFlight = true;
}

void AcceptConnection(const LsapEvent& event) {
    IrCommClient& c = C();
    c.connectIndicated = true;
    ParseControlParams(event.data, event.length);
    PrepareConnectFrame();
    if (LmpConnectResponse(&c.endpoint, &c.controlFrame, c.creditOutstanding) == kLapAccepted) c.controlInFlight = true;
}

void DiscoveryDone(const DiscoveryLog& log) {
    IrCommClient& c = C();
    c.state = IrCommState::kIdle;
    const DiscoveryEntry* device = FindIrCommDevice(log);
    // Nothing found: the next send discovers again.
    if (!device || RequestConnect(device->deviceAddress) != kLapAccepted) return;
    c.chosenDevice = *device;
    PostToClient(kClientEvDiscover);
    c.state = IrCommState::kDiscovered;
}

void LinkConnected() {
    if (C().state != IrCommState::kDiscovered) return;
    C().state = IrCommState::kAskingIas;
    // IAS that cannot even be asked would leave the link up with nothing on it.
    if (!AskIas(IrCommIasRequest::LsapSel)) RequestDisconnect();
}

void ConnectConfirmed(const LsapEvent& event) {
    IrCommClient& c = C();
    ParseControlParams(event.data, event.length);
    PostToClient(kClientEvConnect);
    c.state = IrCommState::kConnected;
    Notify(IrCommAppEvent::kSent);
}

void DataArrived(const LsapEvent& event) {
    IrCommClient& c = C();
    // A peer that sends without credit does not drive the count below zero.
    if (c.creditOutstanding > 0) --c.creditOutstanding;
    ParseControlParams(event.data, event.length);
    if (event.length >= 1) {
        const int userStart = 1 + event.data[0];
        if (userStart < event.length) {
            c.ring.append(event.data + userStart, event.length - userStart);
            Notify(IrCommAppEvent::kData);
        }
    }
    UpdateCredit();
}

void FrameDone(const FrameDescriptor* frame) {
    IrCommClient& c = C();
    if (frame == &c.controlFrame) {
        c.controlInFlight = false;
        if (c.state == IrCommState::kConnected || !c.connectIndicated) {
            if (c.pollPending)
                SendLineSettings();
            else
                Notify(IrCommAppEvent::kControlDone);
        } else {
            // Our answer to the peer's connect is done: the channel stands.
            c.connectIndicated = false;
            c.state = IrCommState::kConnected;
            Notify(IrCommAppEvent::kSent);
        }
    } else if (frame == &c.dataFrame) {
        c.dataInFlight = false;
        Notify(IrCommAppEvent::kSent);
    }
}

void LinkDown() {
    IrCommClient& c = C();
    if (c.state == IrCommState::kClosing) {
        const IrCommAppCallback application = c.application;
        ReleaseIrComm();
        c.application = nullptr;
        if (application) application(IrCommAppEvent::kClosed);
        return;
    }
    c.state = IrCommState::kIdle;
    // Nothing of the lost connection carries over to the next one: bytes it left in the ring
    // would pass for the answer to the next request, and the next connect has to carry the
    // full parameter list again, as the first one did.
    c.ring.clear();
    c.creditOutstanding = 0;
    c.endpoint.creditToGrant = 0;
    c.pollPending = false;
    c.noDelta = true;
    ResetLineSettings();
    if (c.dataInFlight) {
        c.dataInFlight = false;
        Notify(IrCommAppEvent::kDropped);
    }
}

// The selector from an integer value: object identifier, type 1, four bytes big-endian.
bool TakeSelector(const IasQuery& query) {
    const int valueLength = query.replyLength - kObjectIdBytes;
    if (valueLength < 1 + kIntegerBytes) return false;
    const std::uint8_t* value = query.reply + kObjectIdBytes;
    if (value[0] != kIasInteger) return false;
    C().endpoint.remoteSelector = value[kIntegerBytes] & 0x7F;
    return true;
}

// The service type from an octet sequence, read only within the bytes the reply held.
std::uint8_t TakeServiceType(const IasQuery& query) {
    const int valueLength = query.replyLength - kObjectIdBytes;
    if (valueLength < 1 + kSequenceLengthBytes) return 0;
    const std::uint8_t* value = query.reply + kObjectIdBytes;
    if (value[0] != kIasOctetSequence) return 0;
    const int sequenceLength = (value[1] << 8) | value[2];
    const int stored = valueLength - 1 - kSequenceLengthBytes;
    return FindServiceType(value + 1 + kSequenceLengthBytes, std::min(sequenceLength, stored));
}

}  // namespace

void OnIrCommEvent(LsapRecord*, const LsapEvent& event) {
    switch (event.type) {
    case LsapEventType::kConnectIndication: AcceptConnection(event); break;
    case LsapEventType::kDisconnectIndication: RequestDisconnect(); break;
    case LsapEventType::kData: DataArrived(event); break;
    case LsapEventType::kFrameDone: FrameDone(event.frame); break;
    case LsapEventType::kLinkDown: LinkDown(); break;
    case LsapEventType::kDiscoveryConfirm:
        if (event.log) DiscoveryDone(*event.log);
        break;
    case LsapEventType::kLinkConnected: LinkConnected(); break;
    case LsapEventType::kConnectConfirm: ConnectConfirmed(event); break;
    default: break;  // link up as secondary, TEST
    }
}

void OnIasResult(IasQuery* query, std::uint8_t status) {
    IrCommClient& c = C();
    const IrCommIasRequest asked = c.request;
    c.request = IrCommIasRequest::None;
    if (status == kIasQueryDone && query->returnCode == kIasSuccess) {
        if (asked == IrCommIasRequest::LsapSel && TakeSelector(*query)) {
            if (AskIas(IrCommIasRequest::Parameters)) return;
        } else if (asked == IrCommIasRequest::Parameters) {
            const std::uint8_t serviceType = TakeServiceType(*query);
            if (serviceType & (IrCommService::kThreeWire | IrCommService::kNineWire)) {
                if (c.state != IrCommState::kConnected) ConnectToDevice();
                return;
            }
        }
    }
    // No IrCOMM we can use on this device.
    RequestDisconnect();
}

}  // namespace irda
