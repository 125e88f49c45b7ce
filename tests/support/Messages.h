#pragma once
// Valid received messages, byte for byte as the actuator and the setting tool send them,
// for the receive-path tests.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace testmsg {

// CRC-16/MCRF4XX: reflected polynomial 0x8408, initial value 0xFFFF, no final xor.
inline std::uint16_t crc16(const QByteArray& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0x8408) : std::uint16_t(crc >> 1);
    }
    return crc;
}

inline std::uint8_t sum8(const QByteArray& bytes) {
    unsigned sum = 0;
    for (char c : bytes) sum += static_cast<std::uint8_t>(c);
    return std::uint8_t(sum);
}

// A DataBlock (131 bytes): block number, 128 data bytes (seed, seed + 1, ...), CRC-16 of bytes
// 0 to 128, low byte first.
inline QByteArray dataBlock(std::uint8_t number, std::uint8_t seed) {
    QByteArray b(1, char(number));
    for (int i = 0; i < 128; ++i) b.append(char(std::uint8_t(seed + i)));
    const std::uint16_t crc = crc16(b);
    b.append(char(crc & 0xFF));
    b.append(char(crc >> 8));
    return b;
}
// A DataBlock carrying the given 128 data bytes.
inline QByteArray dataBlock(std::uint8_t number, const QByteArray& data128) {
    QByteArray b(1, char(number));
    b.append(data128.left(128));
    b.append(QByteArray(128 - int(data128.left(128).size()), '\0'));
    const std::uint16_t crc = crc16(b);
    b.append(char(crc & 0xFF));
    b.append(char(crc >> 8));
    return b;
}

inline QByteArray blockMsg(std::uint8_t number, std::uint8_t seed = 0) { return "BLOCK" + dataBlock(number, seed); }
inline QByteArray epromMsg(std::uint8_t number, std::uint8_t seed = 0) { return "EPROM" + dataBlock(number, seed); }

// "SPOOL", 17 field bytes (message bytes 5-21), checksum.
inline QByteArray spoolMsg(const std::array<std::uint8_t, 17>& fields) {
    QByteArray m("SPOOL");
    for (std::uint8_t f : fields) m.append(char(f));
    m.append(char(sum8(m)));
    return m;
}
// Fields seed, seed + 1, ... seed + 16.
inline QByteArray spoolMsg(std::uint8_t seed) {
    std::array<std::uint8_t, 17> f{};
    for (int i = 0; i < 17; ++i) f[std::size_t(i)] = std::uint8_t(seed + i);
    return spoolMsg(f);
}

// "FILE", six bytes the processor does not read, then the 512-byte image in four blocks.
inline QByteArray fileMsg(const QByteArray& image512) {
    QByteArray m("FILE");
    m.append(QByteArray::fromHex("A1A2A3A4A5A6"));
    for (int k = 0; k < 4; ++k) m.append(dataBlock(std::uint8_t(k), image512.mid(128 * k, 128)));
    return m;
}

// "LOGG", one byte the processor does not read, the sequence number, then the data bytes.
inline QByteArray loggMsg(std::uint8_t seq, const QByteArray& data) {
    QByteArray m("LOGG");
    m.append(char(0x4C));
    m.append(char(seq));
    m.append(data);
    return m;
}

// A 12-byte reply: header, status, function echo, bytes 7-10, checksum.
inline QByteArray reply(const char* header, std::uint8_t function, std::array<std::uint8_t, 4> data = {},
                        std::uint8_t status = 0x59) {
    QByteArray m(header, 5);
    m.append(char(status));
    m.append(char(function));
    for (std::uint8_t d : data) m.append(char(d));
    m.append(char(sum8(m)));
    return m;
}
inline QByteArray actuatorReply(std::uint8_t function, std::array<std::uint8_t, 4> data = {}) {
    return reply("ZR201", function, data);
}
inline QByteArray toolReply(std::uint8_t function, std::array<std::uint8_t, 4> data = {}) {
    return reply("ST2PC", function, data);
}

}  // namespace testmsg
