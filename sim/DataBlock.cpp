/*
 * Packs data into a fixed-size checked block and verifies one by running the same CRC across its
 * stored check bytes.
 */
#include "sim/DataBlock.h"

#include "sim/Crc16.h"

#include <algorithm>

namespace sim {

QByteArray makeDataBlock(std::uint8_t number, QByteArrayView data) {
    QByteArray block(kDataBlockSize, '\0');
    block[0] = char(number);
    const qsizetype n = std::min<qsizetype>(data.size(), kBlockDataSize);
    // n is at most 128, so the last index written is 128 and the CRC bytes stay free.
    for (qsizetype i = 0; i < n; ++i) block[1 + i] = data[i];
    const std::uint16_t crc = crc16(QByteArrayView(block).first(1 + kBlockDataSize));
    block[129] = char(byteOf(crc, 0));
    block[130] = char(byteOf(crc, 1));
    return block;
}

bool dataBlockGood(QByteArrayView block) {
    return block.size() == kDataBlockSize && crc16(block) == 0;
}

}  // namespace sim
