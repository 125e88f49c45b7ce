#include "app/comms/DatalogDownload.h"

#include "app/comms/BlockFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/LinkState.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/TorqueDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/UtilityFuncs.h"
#include "platform/MsgBox.h"

using namespace BlockDefsAndFuncs;

namespace {

constexpr std::uint8_t kStartDatalogBlockMode = 0x2A;
constexpr int kPointerBlock = 0xE0;
constexpr int kStatisticsBlock = 0xF0;

bool blockIsGood(int row) { return CalcCrc(BlockDat.Block[std::size_t(row)], kDataBlockSize) == 0; }

// Rows the download is about to ask for are emptied first, so a block that never comes fails its
// CRC and is fetched again, instead of passing as an old good block (perhaps of another actuator).
void clearRows(int first, int last) {
    for (int row = first; row <= last; ++row) BlockDat.Block[std::size_t(row)] = DataBlock{};
}

// Fetches once more every block in [first, last] whose CRC fails. False (with the page told which
// block) when a fetch fails.
bool repairBlocks(int first, int last, DatalogProgress& progress) {
    for (int row = first; row <= last; ++row) {
        if (blockIsGood(row)) continue;
        // The flag of a block stored at the end of the stream is not a reason to refuse the fetch.
        BlockReceived = false;
        if (!FetchBlock(std::uint8_t(row)) || !blockIsGood(row)) {
            progress.setStatus(QStringLiteral("Re-fetch failed: ") + UtilityFuncs::FormatHexByte(std::uint8_t(row)), false);
            return false;
        }
    }
    return true;
}

// Asks for `count` blocks from `first` in one stream; false when the request was not answered.
bool requestStream(int first, int further, std::uint8_t flag) {
    FuncRequest request = MakeRequest(kStartDatalogBlockMode, std::uint8_t(first), std::uint8_t(further), flag);
    // Counted from before the request: blocks can arrive together with its reply.
    BlockDat.RxBlockCount = 0;
    return ZRfunc(request);
}

// Waits until `expected` blocks were stored, giving up after CommsTimeout steps without a new one.
void waitForStream(int expected, DatalogProgress* progress) {
    int j = 0;
    while (BlockDat.RxBlockCount < expected && j < CommDef::CommsTimeout && !LinkState::Lost()) {
        if (BlockReceived) {
            BlockReceived = false;
            if (progress && progress->maximum() > BlockDat.RxBlockCount) progress->setValue(progress->value() + 1);
            j = 0;
        } else {
            CoreExchange::Step([] { return BlockReceived; });
            ++j;
        }
    }
    // The stream stopped short: a block it had begun is dropped, and the missing rows are
    // fetched one by one.
    if (BlockDat.RxBlockCount < expected) CommsLinks::DropBrokenMessages();
}

bool readActuatorValues() {
    std::uint8_t b0 = 0, b1 = 0, b2 = 0;
    if (!CommFuncs::PeekUserRam3Bytes(0x23, b0, b1, b2)) {
        platform::MsgBox(QStringLiteral("Failed to get time constant"));
        return false;
    }
    TorqueDefs::StrokeTimeConstant = b0;

    auto& relay = ConfigControlSettings::RelayPositions;
    std::uint8_t r[12] = {};
    const bool relaysRead = CommFuncs::PeekUserRam3Bytes(0x30, r[0], r[1], r[2]) &&
                            CommFuncs::PeekUserRam3Bytes(0x33, r[3], r[4], r[5]) &&
                            CommFuncs::PeekUserRam3Bytes(0x36, r[6], r[7], r[8]) &&
                            CommFuncs::PeekUserRam3Bytes(0x39, r[9], r[10], r[11]);
    if (!relaysRead) {
        platform::MsgBox(QStringLiteral("Failed to get Relay Position data"));
        return false;
    }
    // RAM 0x30-0x33 and 0x38-0x3B.
    relay = {r[0], r[1], r[2], r[3], r[8], r[9], r[10], r[11]};

    if (!CommFuncs::PeekUserRam3Bytes(0x44, b0, b1, b2)) {
        platform::MsgBox(QStringLiteral("Failed to get Position data"));
        return false;
    }
    TorqueDefs::PositionData = {b0, b1, b2};
    return true;
}

bool download(DatalogProgress& progress) {
    if (!readActuatorValues()) return false;

    BlockReceived = false;
    clearRows(kPointerBlock, kPointerBlock);
    if (!FetchBlock(kPointerBlock)) {
        progress.setStatus(QStringLiteral("Comms Failure"), true);
        return false;
    }
    CopyDatalogPointer();
    const auto& pointer = BlockDat.DatalogPointer;
    if (pointer[0] == 0 && pointer[1] == 0 && pointer[2] == 0) {
        progress.setStatus(QStringLiteral("No logged data!"), false);
        platform::MsgBox(QStringLiteral("The datalogger has no stored events. File not saved."), platform::MsgButtons::Ok,
                         QStringLiteral("No Logged Data"));
        return false;
    }

    progress.setStatus(QStringLiteral("Getting Datalog Data..."), false);
    const std::uint8_t flag = GlobalsAndDefs::MainSoftwareType >= 4 ? 0xFF : 0x00;
    const int n = pointer[2] == 1 ? 127 : pointer[1] + 1;

    clearRows(0, n);
    if (!requestStream(0, n, flag)) return false;
    progress.setMaximum(n + 26);
    waitForStream(n + 1, &progress);
    if (!repairBlocks(0, n, progress)) return false;

    progress.setStatus(QStringLiteral("Getting Datalog Data"), false);
    struct Group {
        int first, lastTested, progressAfter;
    };
    const Group groups[] = {{0xC0, 0xC7, n + 8}, {0xD0, 0xD7, n + 16}, {0xD8, 0xE0, n + 24}};
    for (const Group& g : groups) {
        clearRows(g.first, g.first + 7);
        if (!requestStream(g.first, 7, flag)) return false;
        waitForStream(8, nullptr);
        if (!repairBlocks(g.first, g.lastTested, progress)) return false;
        progress.setValue(g.progressAfter);
    }

    BlockReceived = false;
    clearRows(kStatisticsBlock, kStatisticsBlock);
    if (!FetchBlock(kStatisticsBlock)) {
        platform::MsgBox(QStringLiteral("Error: Failed to get block. "));
        return false;
    }
    BlockReceived = false;
    progress.setValue(n + 25);
    return true;
}

}  // namespace

bool GetDatalog(DatalogProgress& progress) {
    const bool ok = download(progress);
    BlockReceived = false;
    progress.setValue(0);
    return ok;
}
