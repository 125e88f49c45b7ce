#pragma once
#include <array>
#include <cstdint>
#include <span>

// Data blocks and the data-logger block store. A block is 131 bytes: 0 block number, 1-128
// data, 129-130 CRC-16 of bytes 0-128, low byte first; it is good when the CRC over all 131
// bytes is 0. Blocks arrive in "BLOCK" (data logger) and "EPROM" (EEPROM) streams.
inline constexpr int kDataBlockSize = 131;
using DataBlock = std::array<std::uint8_t, kDataBlockSize>;

struct BlockStore {
    std::array<DataBlock, 256> Block{};           // row n: the last block received with number n
    std::array<std::uint8_t, 256> RxBlockList{};  // block numbers in order of arrival
    std::int16_t RxBlockCount = 0;                // blocks stored since the last reset
    std::uint8_t RxBlockListCount = 0;            // entries in RxBlockList (stops at 255)
    // The data logger's event pointer from block 0xE0: 0 offset of the next event in the current
    // block, 1 current block, 2 wrapped flag.
    std::array<std::uint8_t, 3> DatalogPointer{};
};

namespace BlockDefsAndFuncs {

extern BlockStore BlockDat;

inline constexpr int kBlockStageSize = 1501;
extern std::array<std::uint8_t, kBlockStageSize> BlockStage;  // "BLOCK" bytes being gathered
extern std::int16_t BlockStageCount;
extern bool BlockReceived;  // a data-logger block was stored since the requester cleared it

void reset();

// CRC-16 of the first `count` bytes (CRC-16/MCRF4XX: reflected polynomial 0x8408, initial value
// 0xFFFF, no final XOR). Stored low byte first behind a block's 129 bytes, it makes the CRC of
// the whole 131-byte block 0.
std::int32_t CalcCrc(std::span<const std::uint8_t> data, int count);

// Requests one data-logger block ("BLOCK") and waits for it; true when it arrived with a good
// CRC (it is then in BlockDat row `block`).
bool FetchBlock(std::uint8_t block);
// Requests one 128-byte EEPROM block ("EPROM", blocks 0-3) and waits for it; true when it arrived
// with a good CRC (it is then in EEPromDatDefs::BlockBuffer).
bool FetchEEBlock(std::uint8_t block);

// DatalogPointer := data bytes 0-2 of the pointer block 0xE0.
void CopyDatalogPointer();
// Byte k (0-15) of the 16-byte event record `record` (eight records a block, from block 0).
std::uint8_t GetDatalogRecordByte(std::int16_t record, std::int16_t k);
// Copies event record `record` into the live status record SpoolDefs::SpoolDat.
void UnpackDatalogRecord(std::int16_t record);

}  // namespace BlockDefsAndFuncs
