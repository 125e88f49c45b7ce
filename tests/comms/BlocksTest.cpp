// CRC-16 of data blocks and the event records inside the stored data-logger blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/comms/BlockFuncs.h"
#include "app/common/SpoolDefs.h"

using namespace BlockDefsAndFuncs;

namespace {

// The span leaves out the terminating zero and points into the text itself, so the text must
// outlive it.
std::span<const std::uint8_t> bytesOf(const char* text) {
    return {reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)};
}

TEST(CalcCrc, KnownVectors) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        int count;
        std::int32_t crc;
    } cases[] = {
        {"check digits", {'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 9, 0x6F91},
        {"nothing", {}, 0, 0xFFFF},
        {"count shorter than data", {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'X'}, 9, 0x6F91},
        {"one zero byte", {0x00}, 1, 0x0F87},
        {"one 0xFF byte", {0xFF}, 1, 0x00FF},
    };
    for (const auto& c : cases) EXPECT_EQ(CalcCrc(c.data, c.count), c.crc) << c.name;
    EXPECT_EQ(CalcCrc(bytesOf("123456789"), 9), 0x6F91);
}

TEST(CalcCrc, ABlockCarryingItsCrcChecksToZero) {
    DataBlock block{};
    block[0] = 0x42;
    for (int i = 1; i <= 128; ++i) block[std::size_t(i)] = std::uint8_t(i * 7);
    // The sum covers bytes 0 to 128. It is stored low byte first in bytes 129 and 130, the order
    // in which a sum over all 131 bytes comes to zero.
    const std::int32_t crc = CalcCrc(block, 129);
    block[129] = std::uint8_t(crc & 0xFF);
    block[130] = std::uint8_t(crc >> 8);
    EXPECT_EQ(CalcCrc(block, 131), 0);
    // A single changed bit must be enough to spoil the check.
    block[64] ^= 0x01;
    EXPECT_NE(CalcCrc(block, 131), 0);
    EXPECT_NE(CalcCrc(DataBlock{}, 131), 0) << "an empty row never passes as a good block";
}

TEST(EventRecords, RecordsLieEightToABlock) {
    BlockDefsAndFuncs::reset();
    // Record r lies in block r / 8 and starts at byte 1 + 16 * (r % 8). Record 9 is therefore in
    // block 1 from byte 17, and record 2047 ends at byte 128 of block 255.
    BlockDat.Block[1][17] = 0xAB;  // record 9, byte 0
    BlockDat.Block[1][1 + 16 + 15] = 0xCD;
    BlockDat.Block[255][1 + 16 * 7 + 15] = 0xEF;  // the very last record byte
    EXPECT_EQ(GetDatalogRecordByte(9, 0), 0xAB);
    EXPECT_EQ(GetDatalogRecordByte(9, 15), 0xCD);
    EXPECT_EQ(GetDatalogRecordByte(2047, 15), 0xEF);
    EXPECT_EQ(GetDatalogRecordByte(2048, 0), 0) << "outside the store";
    EXPECT_EQ(GetDatalogRecordByte(-1, 0), 0);
    EXPECT_EQ(GetDatalogRecordByte(9, 16), 0);
}

TEST(EventRecords, UnpackPutsEachByteInItsField) {
    BlockDefsAndFuncs::reset();
    SpoolDefs::reset();
    // Non-zero beforehand, so the check at the end shows that unpacking clears the display digits.
    SpoolDefs::SpoolDat.LcdDigit1 = SpoolDefs::SpoolDat.LcdDigit4 = 0x77;
    for (int k = 0; k < 16; ++k) BlockDat.Block[2][std::size_t(1 + 16 * 3 + k)] = std::uint8_t(0x10 + k);  // record 19

    UnpackDatalogRecord(19);

    // Record byte k -> record field at file offset kFieldOf[k].
    const int kFieldOf[16] = {0, 1, 2, 3, 4, 17, 16, 7, 8, 9, 10, 11, 5, 6, 19, 18};
    const SpoolRecord& r = SpoolDefs::SpoolDat;
    // The order is not a straight copy: record byte 5 lands at offset 17, and record byte 12 at
    // offset 5.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(r.byteAt(kFieldOf[k]), 0x10 + k) << "record byte " << k;
    for (int digit = 12; digit <= 15; ++digit) EXPECT_EQ(r.byteAt(digit), 0) << "display digit at " << digit;
}

TEST(EventRecords, PointerComesFromBlockE0) {
    BlockDefsAndFuncs::reset();
    // The pointer is taken from bytes 1 to 3; byte 0 of the block is not part of it.
    BlockDat.Block[0xE0][1] = 0x30;
    BlockDat.Block[0xE0][2] = 0x05;
    BlockDat.Block[0xE0][3] = 0x01;
    CopyDatalogPointer();
    EXPECT_EQ(BlockDat.DatalogPointer, (std::array<std::uint8_t, 3>{0x30, 0x05, 0x01}));
}

}  // namespace
