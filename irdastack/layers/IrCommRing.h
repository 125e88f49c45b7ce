#pragma once
// The IrCOMM client's receive ring: the user bytes the peer sent and the application has not
// read yet. The peer may send one frame only while the ring is empty (credit), so 60 bytes (one
// frame's worth) is all it ever needs to hold.
#include <array>
#include <cstdint>

namespace irda {

struct IrCommRing {
    static constexpr int kSize = 60;

    std::array<std::uint8_t, kSize> bytes{};
    std::uint8_t writeIndex = 0;
    std::uint8_t readIndex = 0;
    std::uint8_t count = 0;

    // Appends as many bytes as there is room for and drops the rest (a peer that sends without
    // credit must not overwrite bytes not read yet). Returns the number appended.
    int append(const std::uint8_t* data, int length);
    // Copies up to `maximum` bytes out, oldest first, and removes them. Returns the number copied.
    int take(std::uint8_t* out, int maximum);
    void clear();
};

}  // namespace irda
