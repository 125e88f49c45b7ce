// The event records inside the stored data-logger blocks, and the pointer block.
#include "app/comms/BlockFuncs.h"
#include "app/common/SpoolDefs.h"

namespace BlockDefsAndFuncs {
namespace {
constexpr int kPointerBlock = 0xE0;
constexpr int kRecordSize = 16;
constexpr int kRecordsPerBlock = 8;
constexpr int kRecordCount = 256 * kRecordsPerBlock;
}  // namespace

void CopyDatalogPointer() {
    const DataBlock& pointer = BlockDat.Block[kPointerBlock];
    for (int i = 0; i < 3; ++i) BlockDat.DatalogPointer[std::size_t(i)] = pointer[std::size_t(1 + i)];
}

std::uint8_t GetDatalogRecordByte(std::int16_t record, std::int16_t k) {
    if (record < 0 || record >= kRecordCount || k < 0 || k >= kRecordSize) return 0;
    const DataBlock& block = BlockDat.Block[std::size_t(record / kRecordsPerBlock)];
    return block[std::size_t(1 + kRecordSize * (record % kRecordsPerBlock) + k)];
}

void UnpackDatalogRecord(std::int16_t record) {
    // Record byte -> record field; the logger stores the upper clock bytes where the live record
    // keeps its display icons and annunciators, and the temperature's high byte in the lamp flags.
    SpoolRecord& r = SpoolDefs::SpoolDat;
    auto b = [record](int k) { return GetDatalogRecordByte(record, std::int16_t(k)); };
    r.PositionCount = {b(0), b(1), b(2)};
    r.ClockCount0 = b(3);
    r.ClockCount1 = b(4);
    r.LcdIcons = b(5);
    r.LcdAnnunciators = b(6);
    r.StatusA = b(7);
    r.StatusB = b(8);
    r.StatusC = b(9);
    r.RelayStatus = b(10);
    r.StatusE = b(11);
    r.PositionPercent = b(12);
    r.TorquePercent = b(13);
    r.Temperature = b(14);
    r.LedFlags = b(15);
    r.LcdDigit1 = r.LcdDigit2 = r.LcdDigit3 = r.LcdDigit4 = 0;
}

}  // namespace BlockDefsAndFuncs
