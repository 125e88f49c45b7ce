#include "sim/IasServerSim.h"

namespace sim {

namespace {

// A counted name (length byte, then the bytes) at `offset`; false when it runs past the end.
bool countedAt(const QByteArray& bytes, qsizetype offset, QByteArray& name) {
    if (offset >= bytes.size()) return false;
    const qsizetype length = std::uint8_t(bytes[offset]);
    if (offset + 1 + length > bytes.size()) return false;
    name = bytes.mid(offset + 1, length);
    return true;
}

}  // namespace

QByteArray IasServerSim::integerValue(std::uint32_t value) {
    QByteArray encoded(1, char(0x01));
    for (int shift = 24; shift >= 0; shift -= 8) encoded.append(char(value >> shift));
    return encoded;
}

QByteArray IasServerSim::octetSequence(const QByteArray& octets) {
    QByteArray encoded(1, char(0x02));
    encoded.append(char(octets.size() >> 8)).append(char(octets.size()));
    return encoded.append(octets);
}

QByteArray IasServerSim::userString(std::uint8_t characterSet, const QByteArray& text) {
    QByteArray encoded(1, char(0x03));
    encoded.append(char(characterSet)).append(char(text.size()));
    return encoded.append(text);
}

QByteArray IasServerSim::take(const QByteArray& frame, const QList<Class>& classes) {
    if (frame.isEmpty()) return {};
    const std::uint8_t control = std::uint8_t(frame[0]);
    // Our replies are single frames, so a client's Ack has nothing to continue.
    if (control & kAck) return {};
    const std::uint8_t opcode = control & kOpcodeMask;
    // A frame with another opcode than the request it continues starts a new request.
    if (!partial_.isEmpty() && std::uint8_t(partial_[0]) != opcode) partial_.clear();
    if (partial_.isEmpty()) partial_.append(char(opcode));
    partial_.append(frame.mid(1));
    if (!(control & kLast)) return QByteArray(1, char(opcode | kAck));

    const QByteArray request = partial_.mid(1);
    partial_.clear();
    return answer(opcode, request, classes);
}

// The reply to a complete request: class name and attribute name, each counted.
QByteArray IasServerSim::answer(std::uint8_t opcode, const QByteArray& request, const QList<Class>& classes) {
    Query query;
    query.opcode = opcode;
    QByteArray reply(1, char(kLast | opcode));
    if (opcode != kGetValueByClass) {
        query.returnCode = kUnsupported;
        queries_.append(query);
        return reply.append(char(kUnsupported));
    }

    const bool haveClass = countedAt(request, 0, query.className);
    const bool haveAttribute = haveClass && countedAt(request, 1 + query.className.size(), query.attributeName);
    const Class* found = nullptr;
    for (const Class& c : classes)
        if (haveClass && c.name == query.className) found = &c;
    const Attribute* attribute = nullptr;
    if (found && haveAttribute)
        for (const Attribute& a : found->attributes)
            if (a.name == query.attributeName) attribute = &a;
    query.returnCode = attribute ? kSuccess : found ? kNoSuchAttribute : kNoSuchClass;
    queries_.append(query);

    reply.append(char(query.returnCode));
    if (!attribute) return reply;
    reply.append(char(0x00)).append(char(0x01));  // one object
    reply.append(char(found->objectId >> 8)).append(char(found->objectId));
    return reply.append(attribute->value);
}

}  // namespace sim
