#pragma once
#include <QByteArray>
#include <QList>
#include <cstdint>

namespace sim {

// The Information Access Service of the simulated IrDA station: it answers GetValueByClass
// queries from its class table, the way a device's IAS server does on LSAP selector 0.
//
// An IAS frame starts with the control byte: bit 7 Last (the operation's final frame), bit 6 Ack
// (acknowledges a frame of a multi-frame operation), bits 0-5 the opcode. A request may come in
// several frames: each but the last is acknowledged with the opcode plus Ack, and the parts are
// joined. The reply to GetValueByClass (opcode 4) is Last plus the opcode, the return code (0
// success, 1 no such class, 2 no such attribute) and on success the list length (one object,
// 00 01), the object identifier (two bytes, big-endian) and the encoded value; any other opcode
// gets return code 0xFF (unsupported).
class IasServerSim {
public:
    static constexpr std::uint8_t kGetValueByClass = 0x04;
    static constexpr std::uint8_t kLast = 0x80;
    static constexpr std::uint8_t kAck = 0x40;
    static constexpr std::uint8_t kOpcodeMask = 0x3F;

    static constexpr std::uint8_t kSuccess = 0x00;
    static constexpr std::uint8_t kNoSuchClass = 0x01;
    static constexpr std::uint8_t kNoSuchAttribute = 0x02;
    static constexpr std::uint8_t kUnsupported = 0xFF;

    struct Attribute {
        QByteArray name;
        QByteArray value;  // encoded: value type byte first
    };
    struct Class {
        QByteArray name;
        std::uint16_t objectId = 0;
        QList<Attribute> attributes;
    };
    // A request as it was understood, with the return code it got.
    struct Query {
        std::uint8_t opcode = 0;
        QByteArray className;
        QByteArray attributeName;
        std::uint8_t returnCode = 0;
    };

    // Encoded values: integer (type 1, 32 bits big-endian), octet sequence (type 2, 16-bit
    // length), user string (type 3, character set, 8-bit length).
    static QByteArray integerValue(std::uint32_t value);
    static QByteArray octetSequence(const QByteArray& octets);
    static QByteArray userString(std::uint8_t characterSet, const QByteArray& text);

    // One IAS frame from a client, answered from `classes`: the IAS frame to send back, or an
    // empty array when nothing is to be sent.
    QByteArray take(const QByteArray& frame, const QList<Class>& classes);
    // Forgets a request of which only some frames came (its connection ended).
    void reset() { partial_.clear(); }

    // Every complete request, in order.
    const QList<Query>& queries() const { return queries_; }

private:
    QByteArray answer(std::uint8_t opcode, const QByteArray& request, const QList<Class>& classes);

    QByteArray partial_;  // opcode, then the request bytes of the frames without Last so far
    QList<Query> queries_;
};

}  // namespace sim
