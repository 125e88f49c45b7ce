/*
 * Computes the IrLAP check sequence bit by bit and compares it with the two bytes that end a
 * frame.
 */
#include "sim/IrDAFcs.h"

namespace sim {

std::uint16_t irdaFcs(QByteArrayView frame) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : frame) {
        // The cast stops a negative char such as 0x80 from sign-extending and flipping the high
        // CRC byte too.
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0x8408) : std::uint16_t(crc >> 1);
    }
    return std::uint16_t(~crc);
}

bool irdaFcsMatches(QByteArrayView frameWithFcs) {
    if (frameWithFcs.size() < 2) return false;
    const qsizetype n = frameWithFcs.size() - 2;
    const std::uint16_t sent =
        std::uint16_t(std::uint8_t(frameWithFcs[n]) | (std::uint8_t(frameWithFcs[n + 1]) << 8));
    return irdaFcs(frameWithFcs.first(n)) == sent;
}

}  // namespace sim
