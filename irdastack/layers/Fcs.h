#pragma once
// The 16-bit frame check sequence of IrLAP: CRC-16 with the bit-reversed polynomial 0x8408
// (CRC-16/X-25), computed a nibble at a time.
#include <cstddef>
#include <cstdint>

namespace irda {

inline constexpr std::uint16_t kFcsInitial = 0xFFFF;
// The register after a whole good frame, its FCS included.
inline constexpr std::uint16_t kFcsGood = 0xF0B8;

// The register after the bytes; start a frame with kFcsInitial. The FCS sent is the complement
// of the register after header and data, low byte first.
std::uint16_t UpdateFcs(std::uint16_t fcs, const std::uint8_t* bytes, std::size_t count);

}  // namespace irda
