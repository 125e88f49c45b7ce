/*
 * Computes the checksum bit by bit, lowest bit first, without a table; empty input returns 0xFFFF.
 */
#include "sim/Crc16.h"

namespace sim {

std::uint16_t crc16(QByteArrayView bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0x8408) : std::uint16_t(crc >> 1);
    }
    return crc;
}

}  // namespace sim
