// The IAS server on selector 0: answers GetValueByClass for the installed classes, one query
// at a time, and refuses every other operation.
#include <algorithm>
#include <cstring>

#include "layers/Ias.h"
#include "layers/IrLap.h"

namespace irda {

namespace {

bool MatchCounted(const std::uint8_t* text, std::uint8_t length, const std::uint8_t* name, std::uint8_t nameLength) {
    return length == nameLength && std::memcmp(text, name, length) == 0;
}

void AbortQuery() {
    RequestDisconnect();
    S().parseState = kIasParseNone;
}

// The reply frame: control byte, then for a found attribute the return code, list length 1,
// the object identifier (the class's slot) and the encoded value; else the return code alone.
std::uint8_t BuildReply(std::uint8_t control) {
    Ias::State& ias = S();
    auto& out = ias.replyBuffer;
    out[0] = control;
    if (!(control & kIasLast)) return 1;
    std::uint8_t length = 1;
    switch (ias.parseState) {
    case kIasParseFound: {
        const std::uint8_t head[] = {kIasSuccess, 0x00, 0x01, 0x00, ias.classIndex};
        std::copy(std::begin(head), std::end(head), out.begin() + 1);
        length = 1 + sizeof head;
        const std::uint8_t valueLength = std::min<std::uint8_t>(ias.attribute->valueLength, std::uint8_t(out.size() - length));
        std::copy_n(ias.attribute->value, valueLength, out.begin() + length);
        length = std::uint8_t(length + valueLength);
        break;
    }
    case kIasParseNoClass:
        out[length++] = kIasNoSuchClass;
        break;
    case kIasParseNoAttribute:
        out[length++] = kIasNoSuchAttribute;
        break;
    default:
        out[length++] = kIasUnsupported;
        break;
    }
    ias.parseState = kIasParseNone;
    return length;
}

void OnServerData(const std::uint8_t* data, std::uint8_t length) {
    Ias::State& ias = S();
    if (length == 0) return AbortQuery();
    const std::uint8_t control = data[0];
    if (control & kIasAck) return;
    if (ias.parseState == kIasParseNone) {
        ias.opcode = control & kIasOpcodeMask;
        LookUpIasAttribute(data, length);
    } else if ((control & kIasOpcodeMask) != ias.opcode) {
        return AbortQuery();
    }
    // Without the Last bit the peer has more to say: acknowledge and wait for it.
    const std::uint8_t reply = std::uint8_t(ias.opcode | ((control & kIasLast) ? kIasLast : kIasAck));
    // The previous reply is still on its way (a peer asking again before it was acknowledged):
    // it keeps its bytes, and this request goes unanswered.
    if (FrameInUse(&ias.replyFrame)) {
        ias.parseState = kIasParseNone;
        return;
    }
    ias.replyFrame.data = ias.replyBuffer.data();
    ias.replyFrame.dataLength = BuildReply(reply);
    LmpDataRequest(&ias.server, &ias.replyFrame);
}

}  // namespace

void LookUpIasAttribute(const std::uint8_t* data, std::uint8_t length) {
    Ias::State& ias = S();
    const std::uint8_t control = data[0];
    if ((control & kIasOpcodeMask) != kIasGetValueByClass) {
        ias.parseState = kIasParseUnsupported;
        return;
    }
    if (!(control & kIasLast)) return;  // requests split over frames are not supported
    ias.parseState = kIasParseNoClass;
    // Each count is read only when the frame holds it, and each name only when it fits.
    if (length < 2) return;
    const std::uint8_t n = data[1];
    if (n + 2 > length) return;
    const std::uint8_t* className = data + 2;
    for (int slot = 0; slot < kIasClassSlots; ++slot) {
        const IasClass* cls = ias.classes[slot];
        if (!cls || !MatchCounted(className, n, cls->name, cls->nameLength)) continue;
        ias.parseState = kIasParseNoAttribute;
        ias.classIndex = std::uint8_t(slot);
        if (n + 3 > length) return;
        const std::uint8_t m = data[n + 2];
        if (n + m + 3 > length) return;
        const std::uint8_t* attributeName = data + n + 3;
        for (int i = 0; i < cls->attributeCount; ++i) {
            const IasAttribute& attribute = cls->attributes[i];
            if (MatchCounted(attributeName, m, attribute.name, attribute.nameLength)) {
                ias.parseState = kIasParseFound;
                ias.attribute = &attribute;
                return;
            }
        }
        return;
    }
}

void OnIasServerEvent(LsapRecord* lsap, const LsapEvent& event) {
    switch (event.type) {
    case LsapEventType::kConnectIndication:
        lsap->ownFrame.data = nullptr;
        lsap->ownFrame.dataLength = 0;
        LmpConnectResponse(lsap, &lsap->ownFrame, 0);
        break;
    case LsapEventType::kData:
        OnServerData(event.data, event.length);
        break;
    default:
        break;
    }
}

}  // namespace irda
