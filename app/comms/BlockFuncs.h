#pragma once
#include <cstdint>
#include <span>

#include "app/common/BlockDefsAndFuncs.h"

// Fetching data-logger and EEPROM blocks, checking their CRC and reading the data-logger's
// event records out of the block store.
namespace BlockDefsAndFuncs {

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
