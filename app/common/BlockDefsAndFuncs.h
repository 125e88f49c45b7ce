#pragma once
#include <array>
#include <cstdint>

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

// The functions that fetch and read blocks are in app/comms/BlockFuncs.h.

}  // namespace BlockDefsAndFuncs
