#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>
#include <span>

// Request frame (11 bytes): 0-4 header ("HHC02" to the actuator, "PC2ST" to the setting tool),
// 5 function code, 6-9 parameters, 10 checksum = sum of bytes 0-9 modulo 256.
using FuncRequest = std::array<std::uint8_t, 11>;
// Reply (12 bytes): 0-4 header ("ZR201" from the actuator, "ST2PC" from the setting tool),
// 5 status (0x59 = good), 6 echoed function, 7 echoed byte 6 or data, 8-10 data, 11 checksum.
using InMsg = std::array<std::uint8_t, 12>;
// The setting tool's program header: "PROG" and three bytes, no checksum.
using ProgFrame = std::array<std::uint8_t, 7>;

inline constexpr char kActuatorRequestHeader[] = "HHC02";
inline constexpr char kToolRequestHeader[] = "PC2ST";
inline constexpr char kActuatorReplyHeader[] = "ZR201";
inline constexpr char kToolReplyHeader[] = "ST2PC";
inline constexpr std::uint8_t kReplyStatusGood = 0x59;

// Sets the last byte to the sum of all bytes before it, modulo 256.
void AppendChecksum(std::span<std::uint8_t> frame);
// True when the last byte equals the sum of all bytes before it, modulo 256.
bool VerifyChecksum(std::span<const std::uint8_t> frame);

// A fresh request: every byte 0 but the function code and the parameters given.
FuncRequest MakeRequest(std::uint8_t function, std::uint8_t p6 = 0, std::uint8_t p7 = 0, std::uint8_t p8 = 0,
                        std::uint8_t p9 = 0);

inline QByteArray toBytes(std::span<const std::uint8_t> frame) {
    return QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size()));
}
inline std::span<const std::uint8_t> byteSpan(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}
