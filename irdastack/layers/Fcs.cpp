#include "layers/Fcs.h"

#include <array>

namespace irda {

namespace {

// Entry i is the register change for the nibble i: i x 0x1081.
constexpr std::array<std::uint16_t, 16> kNibbleTable = [] {
    std::array<std::uint16_t, 16> table{};
    for (unsigned i = 0; i < table.size(); ++i) table[i] = std::uint16_t(i * 0x1081u);
    return table;
}();

std::uint16_t FeedNibble(std::uint16_t fcs, unsigned nibble) {
    return std::uint16_t((fcs >> 4) ^ kNibbleTable[(fcs ^ nibble) & 0x0F]);
}

}  // namespace

std::uint16_t UpdateFcs(std::uint16_t fcs, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        fcs = FeedNibble(fcs, bytes[i] & 0x0Fu);  // low nibble first
        fcs = FeedNibble(fcs, bytes[i] >> 4);
    }
    return fcs;
}

}  // namespace irda
