/*
 * Computes the reflected CRC-16 with polynomial 0x8408, start value 0xFFFF and no final inversion,
 * so a block that ends in its own CRC, low byte first, gives 0.
 */
#include <array>

#include "app/comms/BlockFuncs.h"

namespace BlockDefsAndFuncs {
namespace {
// Computed a nibble at a time: entry i is i x 0x1081.
constexpr std::array<std::uint16_t, 16> kNibbleTable = [] {
    std::array<std::uint16_t, 16> t{};
    for (unsigned i = 0; i < 16; ++i) t[i] = std::uint16_t(i * 0x1081u);
    return t;
}();
}  // namespace

std::int32_t CalcCrc(std::span<const std::uint8_t> data, int count) {
    std::uint16_t crc = 0xFFFF;
    // A negative count reads nothing and returns 0xFFFF, never the 0 of a good block.
    const std::size_t n = count < 0 ? 0 : std::min<std::size_t>(std::size_t(count), data.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[i];
        crc = std::uint16_t(kNibbleTable[(b & 0x0Fu) ^ (crc & 0x0Fu)] ^ (crc >> 4));
        crc = std::uint16_t(kNibbleTable[(b >> 4) ^ (crc & 0x0Fu)] ^ (crc >> 4));
    }
    return crc;
}

}  // namespace BlockDefsAndFuncs
