// The IAS client on selector 1: one GetValueByClass at a time to the peer's IAS (selector 0),
// connecting first when needed, and collecting a reply that may come in several frames.
#include <algorithm>

#include "layers/Ias.h"
#include "layers/IrLap.h"

namespace irda {

namespace {

constexpr std::uint8_t kPeerIasSelector = 0;
constexpr std::uint8_t kGetValueByClassLast = kIasLast | kIasGetValueByClass;  // 0x84
constexpr std::uint8_t kNextFrame = kIasAck | kIasGetValueByClass;             // 0x44

bool SendClientFrame(std::uint8_t length) {
    Ias::State& ias = S();
    if (FrameInUse(&ias.requestFrame)) return false;
    ias.requestFrame.data = ias.requestBuffer.data();
    ias.requestFrame.dataLength = length;
    return LmpDataRequest(&ias.client, &ias.requestFrame) == kLsapQueued;
}

void FinishQuery(std::uint8_t status) {
    IasQuery* query = S().query;
    if (!query) return;
    // Cleared first: the owner may start its next query from the callback.
    S().query = nullptr;
    if (query->callback) query->callback(query, status);
}

// Stores what follows the reply's header: the return code and list length on the first frame,
// the control byte alone on later ones. False when the frame ended the link.
bool StoreReply(IasQuery* query, const std::uint8_t* data, std::uint8_t length) {
    int skip = 1;
    if (query->replyLength == 0) {
        if (length == 1) {
            // A reply with no return code at all: taken as "no such attribute".
            query->returnCode = kIasNoSuchAttribute;
        } else {
            query->returnCode = data[1];
            skip = 2;
            if (query->returnCode == kIasSuccess) {
                if (length < 4) {
                    RequestDisconnect();
                    return false;
                }
                query->listLength = std::uint16_t((data[2] << 8) | data[3]);
                skip = 4;
            }
        }
    }
    const int available = std::max(0, length - skip);
    const int room = query->replyCapacity - query->replyLength;
    const int taken = std::min(available, room);
    std::copy_n(data + skip, taken, query->reply + query->replyLength);
    query->replyLength = std::uint8_t(query->replyLength + taken);
    if (taken < available) query->truncated = true;
    return true;
}

void OnClientData(const std::uint8_t* data, std::uint8_t length) {
    if (length == 0 || (data[0] & kIasOpcodeMask) != kIasGetValueByClass) {
        RequestDisconnect();
        return;
    }
    const std::uint8_t control = data[0];
    if (control & kIasAck) return;
    IasQuery* query = S().query;
    if (!query) return;  // nobody is waiting for it
    if (!StoreReply(query, data, length)) return;
    if (control & kIasLast) {
        query->resultOffset = 0;
        FinishQuery(kIasQueryDone);
    } else {
        S().requestBuffer[0] = kNextFrame;
        SendClientFrame(1);
    }
}

}  // namespace

bool SendIasQuery() {
    Ias::State& ias = S();
    IasQuery* query = ias.query;
    if (!query || query->requestLength >= ias.requestBuffer.size()) return false;
    // A request frame still on its way keeps its bytes.
    if (FrameInUse(&ias.requestFrame)) return false;
    ias.requestBuffer[0] = kGetValueByClassLast;
    std::copy_n(query->request, query->requestLength, ias.requestBuffer.begin() + 1);
    query->replyLength = 0;
    query->truncated = false;
    return SendClientFrame(std::uint8_t(query->requestLength + 1));
}

bool QueryIas(IasQuery* query) {
    Ias::State& ias = S();
    // One query at a time: a second one would leave the first without its answer.
    if (ias.query) return false;
    ias.query = query;
    LsapRecord& client = ias.client;
    bool queued = false;
    if (!(client.connectRequested || client.connected || client.connectIndicated)) {
        client.remoteSelector = kPeerIasSelector;
        client.ownFrame.data = nullptr;
        client.ownFrame.dataLength = 0;
        queued = LmpConnectRequest(&client, &client.ownFrame, 0) == kLapAccepted;
    } else {
        queued = SendIasQuery();
    }
    if (!queued) ias.query = nullptr;
    return queued;
}

void OnIasClientEvent(LsapRecord*, const LsapEvent& event) {
    switch (event.type) {
    case LsapEventType::kConnectConfirm:
        if (S().query && !SendIasQuery()) FinishQuery(kIasQueryFailed);
        break;
    case LsapEventType::kDisconnectIndication:
    case LsapEventType::kLinkDown:
        FinishQuery(kIasQueryFailed);
        break;
    case LsapEventType::kData:
        OnClientData(event.data, event.length);
        break;
    default:
        break;
    }
}

}  // namespace irda
