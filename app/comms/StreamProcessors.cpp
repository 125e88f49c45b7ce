#include "app/comms/StreamProcessors.h"

#include <algorithm>
#include <cstring>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommsLog.h"
#include "app/comms/Frames.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/SpoolDefs.h"

namespace {

constexpr int kHeaderSkipBlock = 5;   // "BLOCK" / "EPROM"
constexpr int kHeaderSkipFile = 10;   // "FILE" and the six bytes behind it
constexpr int kBlockStageLimit = 1000;
constexpr int kFileBodyLength = EEPromDatDefs::kToolFileBodySize;  // 524

// The received bytes of a call: elements 0 to bytes - 1, never beyond the buffer.
int callLength(const QByteArray& bbuffer, std::int16_t bytes) {
    return std::clamp<int>(bytes, 0, int(bbuffer.size()));
}

std::uint8_t at(const QByteArray& bbuffer, int i) { return static_cast<std::uint8_t>(bbuffer[i]); }

void logOverflow(CommsLog& log, const char* stream, int dropped) {
    if (dropped > 0) log.AppendText(QStringLiteral("%1 stream overflow: %2 bytes dropped").arg(QLatin1String(stream)).arg(dropped));
}

// Stages elements start to n - 1 at `count`. False when the stage cannot take them: a byte
// that would land beyond its end (then `dropped` counts the bytes lost: those already staged
// and the rest of the call), or a count that is already outside the stage, left so by other
// code (then only the call's own bytes are counted: what the count claims is not this stream's).
template <std::size_t N>
bool stageBytes(std::array<std::uint8_t, N>& stage, std::int16_t& count, const QByteArray& bbuffer, int start, int n,
                int& dropped) {
    const int incoming = std::max(n - start, 0);
    if (count < 0 || count > int(N)) {
        dropped = incoming;
        return false;
    }
    for (int i = start; i < n; ++i) {
        if (count >= int(N)) {
            dropped = int(count) + (n - i);
            return false;
        }
        stage[std::size_t(count)] = at(bbuffer, i);
        ++count;
    }
    return true;
}

// Moves the staged bytes from position 136 on to the front (the block just taken and the five
// header bytes of the next message go) and lowers the count by 136, to no less than 0.
template <std::size_t N>
void dropFirstMessage(std::array<std::uint8_t, N>& stage, std::int16_t& count) {
    const int rest = int(count) - kBlockMsgLength;
    if (rest > 0) std::memmove(stage.data(), stage.data() + kBlockMsgLength, std::size_t(rest));
    count = std::int16_t(std::max(rest, 0));
}

void storeBlock() {
    using namespace BlockDefsAndFuncs;
    const std::uint8_t n = BlockStage[0];
    std::copy_n(BlockStage.begin(), kDataBlockSize, BlockDat.Block[n].begin());
    ++BlockDat.RxBlockCount;
    BlockDat.RxBlockList[BlockDat.RxBlockListCount] = n;
    if (BlockDat.RxBlockListCount < 255) ++BlockDat.RxBlockListCount;  // then entry 255 is overwritten
}

}  // namespace

void ProcessBlockMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& /*log*/) {
    using namespace BlockDefsAndFuncs;
    const int n = callLength(bbuffer, bytes);
    if (n < 5) return;  // also while a block is in progress

    int start = 0;
    if (!CommDef::BlockInProgress) {
        CommDef::BlockInProgress = true;
        start = kHeaderSkipBlock;
    }
    // The 1000-byte rule keeps the count within the 1501-byte stage; a count that other code
    // left outside the rule's range is treated as the rule treats an overrun.
    if (BlockStageCount < 0 || BlockStageCount > kBlockStageLimit) {
        BlockStageCount = 0;
        CommDef::BlockInProgress = false;
        return;
    }
    for (int i = start; i < n; ++i) {
        BlockStage[std::size_t(BlockStageCount)] = at(bbuffer, i);
        ++BlockStageCount;
        if (BlockStageCount > kBlockStageLimit) {
            BlockStageCount = 0;
            CommDef::BlockInProgress = false;
            return;  // the rest of the call's bytes are dropped
        }
    }

    if (BlockStageCount < kDataBlockSize) {
        CommDef::BlockInProgress = true;
        return;
    }
    if (BlockStageCount == kDataBlockSize) {
        storeBlock();  // the 131 bytes stay in BlockStage (the block fetch checks their CRC there)
        CommDef::BlockInProgress = false;
        BlockReceived = true;
        BlockStageCount = 0;
        return;
    }
    while (BlockStageCount >= kDataBlockSize) {
        storeBlock();
        dropFirstMessage(BlockStage, BlockStageCount);
    }
    CommDef::BlockInProgress = BlockStageCount > 0;
    BlockReceived = true;
}

void ProcessEEBlockMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log) {
    using namespace EEPromDatDefs;
    const int n = callLength(bbuffer, bytes);

    int start = 0;
    if (!CommDef::EEBlockInProgress) {
        CommDef::EEBlockInProgress = true;
        start = kHeaderSkipBlock;
    }
    if (int dropped = 0; !stageBytes(EEStage, EEStageCount, bbuffer, start, n, dropped)) {
        logOverflow(log, "EPROM", dropped);
        EEStageCount = 0;
        CommDef::EEBlockInProgress = false;
        return;
    }

    if (EEStageCount < kDataBlockSize) {
        CommDef::EEBlockInProgress = true;
        return;
    }
    if (EEStageCount == kDataBlockSize) {
        std::copy_n(EEStage.begin(), kDataBlockSize, BlockBuffer.begin());
        CommDef::EEBlockInProgress = false;
        EEBlockReceived = true;
        EEStageCount = 0;
        return;
    }
    while (EEStageCount >= kDataBlockSize) {
        std::copy_n(EEStage.begin(), kDataBlockSize, BlockBuffer.begin());
        dropFirstMessage(EEStage, EEStageCount);
    }
    CommDef::EEBlockInProgress = EEStageCount > 0;
    EEBlockReceived = true;
}

void ProcessSTEEMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log) {
    using namespace EEPromDatDefs;
    const int n = callLength(bbuffer, bytes);

    int start = 0;
    if (!CommDef::ToolFileInProgress) {
        CommDef::ToolFileInProgress = true;
        start = kHeaderSkipFile;
    }
    // "FILE" stages at EEStageCount, the count it shares with the "EPROM" stream.
    if (int dropped = 0; !stageBytes(ToolFileStage, EEStageCount, bbuffer, start, n, dropped)) {
        logOverflow(log, "FILE", dropped);
        EEStageCount = 0;
        CommDef::ToolFileInProgress = false;
        return;
    }

    if (EEStageCount < kFileBodyLength) {
        CommDef::ToolFileInProgress = true;
        return;
    }
    if (EEStageCount == kFileBodyLength) {
        std::copy_n(ToolFileStage.begin(), kFileBodyLength, ToolFileImage.begin());
        // Four blocks of 131 bytes: block number, 128 image bytes, two CRC bytes (not checked).
        for (int i = 0; i < kImageSize; ++i) EEPROMImage[std::size_t(i)] = ToolFileImage[std::size_t(i + 1 + 3 * (i / 128))];
        ToolEEReceived = true;
        CommDef::ToolFileInProgress = false;
        EEStageCount = 0;
    }
    // More than 524 staged (the shared count was not 0 at the start): nothing is stored and
    // nothing is reset, as the stream has always behaved; the next call then overflows the stage, which
    // resets it for the message after.
}

void ProcessSTDLMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log) {
    using namespace CommDef;
    // The sequence number is element 5 of every call; a buffer without it carries no chunk.
    constexpr int kSeqIndex = 5;
    if (bbuffer.size() <= kSeqIndex) return;
    const int n = callLength(bbuffer, bytes);

    int start = 0;
    if (!ToolLogInProgress) {
        ToolLogInProgress = true;
        ToolLogCount = 0;
        start = kSTDLHeaderLength;
    }
    const std::uint8_t s = at(bbuffer, kSeqIndex);
    if (s == 1) ToolLogLastSeq = 0;  // a transfer that starts again at 1 is never a repeat
    if (s == ToolLogLastSeq) {
        // The repeated number ends the transfer; nothing is stored.
        ToolLogInProgress = false;
        ToolDLReceived = true;
        ToolLogCount = 0;
        datawaiting = false;
        ToolLogLastSeq = s;
        return;
    }
    if (int dropped = 0; !stageBytes(ToolLogStage, ToolLogCount, bbuffer, start, n, dropped)) {
        logOverflow(log, "LOGG", dropped);
        ToolLogCount = 0;
        ToolLogInProgress = false;
        return;
    }
    if (ToolLogCount < ToolExpectedLength) {
        ToolLogInProgress = true;
        return;  // ToolLogLastSeq is not updated
    }

    // Append the chunk to the data log; what does not fit in ToolReceiveBuffer is dropped (a
    // total outside the buffer leaves no room at all).
    const int total = ToolReceiveTotal;
    const int room = (total >= 0 && total <= kToolReceiveBufferSize) ? kToolReceiveBufferSize - total : 0;
    const int stored = std::min<int>(ToolLogCount, room);
    if (stored > 0) std::copy_n(ToolLogStage.begin(), stored, ToolReceiveBuffer.begin() + total);
    ToolReceiveTotal = std::int16_t(total + stored);
    if (stored < ToolLogCount) {
        log.AppendText(QStringLiteral("Setting tool data log full: %1 bytes dropped").arg(ToolLogCount - stored));
    }
    ToolDLReceived = true;
    ToolLogInProgress = false;
    ToolLogCount = 0;
    ToolLogLastSeq = s;
}

void SpoolProcessor::ProcessSpoolMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log) {
    // Every call leaves the buffer empty (below), so the count is 0 here: the original's
    // "Spool process buffer pointer problem." box cannot come up any more and is not kept.
    SpoolDefs::SpoolMessageSeen = true;

    const int n = callLength(bbuffer, bytes);
    const int fits = std::min(n, kSpoolBufferSize - int(spoolBufferCount_));
    for (int i = 0; i < fits; ++i) spoolBuffer_[std::size_t(spoolBufferCount_++)] = at(bbuffer, i);
    if (fits < n) {
        log.AppendText(QStringLiteral("SPOOL stream overflow: %1 bytes dropped").arg(n - fits));
    }

    // Decided by the length of the call, not by the buffer's count.
    if (n == kSpoolMsgLength) {
        if (VerifyChecksum(std::span<const std::uint8_t>(spoolBuffer_.data(), kSpoolMsgLength))) {
            decode(spoolBuffer_.data(), log);
        } else {
            log.AppendText(QStringLiteral("Checksum Error"));
        }
        spoolBufferCount_ = 0;
        return;
    }
    if (n < kSpoolMsgLength) {
        log.AppendText(QStringLiteral("Short 'spool' message(%1) in spool mode (discarded)").arg(n));
        spoolBufferCount_ = 0;
        return;
    }
    while (spoolBufferCount_ >= kSpoolMsgLength) {
        if (!VerifyChecksum(std::span<const std::uint8_t>(spoolBuffer_.data(), kSpoolMsgLength))) {
            log.AppendText(QStringLiteral("Checksum Error"));
            spoolBufferCount_ = 0;
            return;
        }
        decode(spoolBuffer_.data(), log);
        const int rest = spoolBufferCount_ - kSpoolMsgLength;
        std::memmove(spoolBuffer_.data(), spoolBuffer_.data() + kSpoolMsgLength, std::size_t(rest));
        spoolBufferCount_ = std::int16_t(rest);
    }
    // Fewer than 23 bytes behind the last whole message are dropped rather than kept. Kept, they
    // would sit in front of the next call's message, which would then fail its checksum and be
    // lost; and nothing ever completes them: MessageCutter hands this processor only whole
    // 23-byte messages, one per call, cut at their "SPOOL" header, so a remainder can only come
    // from a caller that passed a torn message, whose rest never reaches this buffer.
    spoolBufferCount_ = 0;
}

void SpoolProcessor::decode(const std::uint8_t* message, CommsLog& log) {
    // Record byte for message bytes 5 to 21 (see SpoolRecord): note the reversed display digits and
    // message byte 14 going to the record's last byte. Record bytes 0-2 are not touched.
    static constexpr std::array<int, 17> kRecordByte = {3, 4, 7, 8, 9, 10, 11, 5, 6, 19, 15, 14, 13, 12, 17, 16, 18};
    for (std::size_t k = 0; k < kRecordByte.size(); ++k) SpoolDefs::SpoolDat.byteAt(kRecordByte[k]) = message[5 + k];
    SpoolDefs::SpoolMessageArrived = true;
    if (SpoolDefs::SpoolRecordWaiting) {
        // The flag stays raised; the record that was waiting has been overwritten.
        log.AppendText(QStringLiteral("Warning: Spool messages are too fast?"));
    } else {
        SpoolDefs::SpoolRecordWaiting = true;
    }
}
