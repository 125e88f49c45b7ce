#pragma once
// The stations found by the last discovery, in the order they answered.
#include <array>
#include <cstdint>

namespace irda {

struct DiscoveryEntry {
    static constexpr int kMaxInfo = 23;
    std::uint32_t deviceAddress = 0;  // the responder's source address
    std::uint8_t infoLength = 0;      // at most kMaxInfo
    // Hint bytes, character set and nickname, as the responder sent them.
    std::array<std::uint8_t, kMaxInfo> info{};
    // Shares its address with another entry (set while a discovery ends).
    bool duplicate = false;
};

struct DiscoveryLog {
    static constexpr int kMaxEntries = 6;
    std::uint8_t count = 0;
    std::array<DiscoveryEntry, kMaxEntries> entries{};
};

}  // namespace irda
