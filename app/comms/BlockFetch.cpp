// Single-block fetches: a data-logger block ("BLOCK") or an EEPROM block ("EPROM").
#include <cmath>

#include "app/comms/BlockFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CommsLog.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/LinkState.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/UtilityFuncs.h"
#include "platform/MsgBox.h"

namespace BlockDefsAndFuncs {
namespace {
constexpr std::uint8_t kStartDatalogBlockMode = 0x2A;
constexpr std::uint8_t kFastIrEepromDump = 0x0C;

// The CRC a block should have carried, on the serial link window's log.
void logCrcError(std::span<const std::uint8_t> block) {
    const std::int32_t c = CalcCrc(block, kDataBlockSize - 2);
    CommsLinks::serialLog().AppendText(QStringLiteral("CRC error: ") + UtilityFuncs::FormatHexByte(UtilityFuncs::HiByte(c)) +
                                       UtilityFuncs::FormatHexByte(UtilityFuncs::LoByte(c)) + QStringLiteral("\r\n"));
}
}  // namespace

bool FetchBlock(std::uint8_t block) {
    FuncRequest request = MakeRequest(kStartDatalogBlockMode, block);
    if (BlockReceived) {
        platform::MsgBox(QStringLiteral("Block requests are too fast!"));
        BlockReceived = false;
        return false;
    }
    if (!ZRfunc(request)) {
        BlockReceived = false;
        return false;
    }
    for (int i = 0; !BlockReceived && i <= CommDef::CommsTimeout && !LinkState::Lost(); ++i)
        CoreExchange::Step([] { return BlockReceived; });

    const bool arrived = BlockReceived;
    BlockReceived = false;
    // The block's bytes stopped coming: late ones are not the next request's answer.
    if (!arrived) CommsLinks::DropBrokenMessages();
    if (CalcCrc(BlockStage, kDataBlockSize) != 0) {
        logCrcError(BlockStage);
        return false;
    }
    if (!arrived) return false;
    // A whole block of another number (a late one of an earlier stream) is no answer to this
    // request: the row asked for is still to be fetched.
    if (BlockStage[0] != block) {
        CommsLinks::serialLog().AppendText(QStringLiteral("Block number error: asked for ") + UtilityFuncs::FormatHexByte(block) +
                                           QStringLiteral(", got ") + UtilityFuncs::FormatHexByte(BlockStage[0]));
        return false;
    }
    return true;
}

bool FetchEEBlock(std::uint8_t block) {
    using EEPromDatDefs::EEBlockReceived;
    FuncRequest request = MakeRequest(kFastIrEepromDump, block);
    EEBlockReceived = false;
    if (!ZRfunc(request)) {
        EEBlockReceived = false;
        return false;
    }
    // Steps of InterByteGap ms, as many as make up the reply wait of CommsTimeout 20 ms steps.
    const int gap = CommDef::InterByteGap;
    if (gap <= 0) {
        EEBlockReceived = false;
        return false;
    }
    const int steps = int(std::nearbyint(double(CommDef::CommsTimeout) * CoreExchange::kStepMs / gap));
    for (int i = 0; !EEBlockReceived && i <= steps && !LinkState::Lost(); ++i)
        CoreExchange::StepMs(gap, [] { return EEBlockReceived; });

    if (!EEBlockReceived) CommsLinks::DropBrokenMessages();
    const auto& buffer = EEPromDatDefs::BlockBuffer;
    if (CalcCrc(buffer, kDataBlockSize) != 0) {
        logCrcError(buffer);
        return false;
    }
    return EEBlockReceived;
}

}  // namespace BlockDefsAndFuncs
