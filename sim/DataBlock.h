#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace sim {

// The 131-byte block in which bulk data leaves a peer: byte 0 block number, 1-128 data,
// 129-130 the CRC-16 of bytes 0-128, low byte first, so that the CRC of the whole block is 0.
inline constexpr int kBlockDataSize = 128;
inline constexpr int kDataBlockSize = 131;

// Data shorter than 128 bytes is padded with zeros; longer data is cut.
QByteArray makeDataBlock(std::uint8_t number, QByteArrayView data);
// True when the CRC over all 131 bytes is 0.
bool dataBlockGood(QByteArrayView block);

// Little-endian helpers for the peers' multi-byte fields.
inline std::uint8_t byteOf(std::uint32_t value, int index) { return std::uint8_t(value >> (8 * index)); }
inline std::uint8_t u8(const QByteArray& bytes, qsizetype index) { return std::uint8_t(bytes.at(index)); }

}  // namespace sim
