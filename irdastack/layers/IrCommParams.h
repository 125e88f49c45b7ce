#pragma once
// IrCOMM's control parameters: the list of PI, PL, PV triples, preceded by its length byte, at
// the front of every IrCOMM frame (connect data and data frames). The client sends its service
// type and DTE lines (DTR, RTS) and reads the peer's service type, line states and polls.
#include <array>
#include <cstdint>

namespace irda {

// Parameter identifiers.
namespace IrCommParam {
inline constexpr std::uint8_t kServiceType = 0x00;
inline constexpr std::uint8_t kDteLines = 0x20;   // DTR, RTS and their change bits
inline constexpr std::uint8_t kDceLines = 0x21;   // CTS, DSR, RI, CD in bits 4-7
inline constexpr std::uint8_t kPollLines = 0x22;  // the peer asks for our line settings
}  // namespace IrCommParam

// Service types (parameter 0x00 and the IAS "Parameters" value), as bits.
namespace IrCommService {
inline constexpr std::uint8_t kThreeWireRaw = 0x01;
inline constexpr std::uint8_t kThreeWire = 0x02;
inline constexpr std::uint8_t kNineWire = 0x04;
}  // namespace IrCommService

// The line-settings word: service type in bits 28-31, our DTR and RTS, the peer's lines as
// we see them (CTS, DSR, RI, CD). The low bits carry nothing this client uses.
namespace LineBits {
inline constexpr int kServiceTypeShift = 28;
inline constexpr std::uint32_t kServiceType = 0xF0000000;
inline constexpr std::uint32_t kNineWire = std::uint32_t(IrCommService::kNineWire) << kServiceTypeShift;
inline constexpr std::uint32_t kDtr = 1u << 19;
inline constexpr std::uint32_t kRts = 1u << 20;
inline constexpr std::uint32_t kCts = 1u << 22;
inline constexpr std::uint32_t kDsr = 1u << 23;
inline constexpr std::uint32_t kRi = 1u << 24;
inline constexpr std::uint32_t kCd = 1u << 25;
// 9-wire, DTR and RTS on.
inline constexpr std::uint32_t kInitial = 0x40180038;
}  // namespace LineBits

struct LineSettings {
    std::uint32_t current = 0;
    std::uint32_t lastSent = 0;  // as the peer last heard them
};

// The length byte and at most two triples of three bytes (service type, DTE lines).
inline constexpr int kControlParamsRoom = 7;
using ControlParams = std::array<std::uint8_t, kControlParamsRoom>;

// current := 9-wire with DTR and RTS on; last sent := nothing.
void ResetLineSettings();
// Writes the parameters that changed since last sent (and the DTE lines when a poll is
// pending) into `buffer`, length byte first, and marks them sent. Returns the bytes written,
// the length byte included.
int BuildControlParams(ControlParams& buffer);
// Reads a received list, length byte first, within `length` bytes: the peer's service type,
// its lines, and its poll (answered at once unless a control frame is out).
void ParseControlParams(const std::uint8_t* list, int length);
// The service type in a list of triples (no length byte), or 0 when there is none.
std::uint8_t FindServiceType(const std::uint8_t* list, int length);

}  // namespace irda
