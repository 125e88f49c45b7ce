#include "app/comms/StreamProcessors.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/BlockFuncs.h"
#include "app/comms/CommsLog.h"
#include "app/comms/Frames.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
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

// One staged stream: where its bytes gather, how many are there, whether a message is under
// way, and how many header bytes the first call of a message carries. Each stream stages by the
// same rule (StageCall); what it does with the staged bytes is its own.
struct StagedStream {
    std::span<std::uint8_t> stage;
    std::int16_t& count;
    bool& inProgress;
    int headerSkip;
    const char* name;     // for the overflow line of the comms log
    bool logOverflow;     // "BLOCK" starts over silently
};

// Stages the call's bytes behind what the stream holds, skipping the header when no message is
// under way. False when the stage cannot take them: a byte that would land beyond its end, or a
// count that other code left outside the stage. The stream's staging is then reset (so its next
// message is received cleanly) and the drop logged: the bytes staged and the rest of the call,
// or, for a count that was never the stream's, the call's own bytes.
bool StageCall(const StagedStream& s, const QByteArray& bbuffer, int n, CommsLog& log) {
    int start = 0;
    if (!s.inProgress) {
        s.inProgress = true;
        start = s.headerSkip;
    }
    const int size = int(s.stage.size());
    int dropped = -1;
    if (s.count < 0 || s.count > size) {
        dropped = std::max(n - start, 0);
    } else {
        for (int i = start; i < n; ++i) {
            if (s.count >= size) {
                dropped = int(s.count) + (n - i);
                break;
            }
            s.stage[std::size_t(s.count)] = at(bbuffer, i);
            ++s.count;
        }
    }
    if (dropped < 0) return true;
    if (s.logOverflow) logOverflow(log, s.name, dropped);
    s.count = 0;
    s.inProgress = false;
    return false;
}

// Takes the whole 131-byte blocks staged by "BLOCK" and "EPROM" (whose messages are 136 bytes:
// the next message's five header bytes sit between two blocks). Exactly one block: taken, the
// stage emptied. More: each taken in turn, the rest moved to the front. Fewer: the message is
// still under way. True when a block was taken.
template <typename TakeBlock>
bool TakeStagedBlocks(const StagedStream& s, TakeBlock take) {
    if (s.count < kDataBlockSize) {
        s.inProgress = true;
        return false;
    }
    if (s.count == kDataBlockSize) {
        take(s.stage.data());  // the 131 bytes stay in the stage (the block fetch checks their CRC there)
        s.inProgress = false;
        s.count = 0;
        return true;
    }
    while (s.count >= kDataBlockSize) {
        take(s.stage.data());
        const int rest = int(s.count) - kBlockMsgLength;
        if (rest > 0) std::memmove(s.stage.data(), s.stage.data() + kBlockMsgLength, std::size_t(rest));
        s.count = std::int16_t(std::max(rest, 0));
    }
    s.inProgress = s.count > 0;
    return true;
}

// Block k of a "FILE" body, numbered k and checking as a data block (CRC over number and data)
// or as a block of this program's own record (CRC over the 128 image bytes alone).
bool toolFileBlockChecks(std::span<const std::uint8_t> block, int k) {
    if (block[0] != k) return false;
    if (BlockDefsAndFuncs::CalcCrc(block, kDataBlockSize) == 0) return true;
    constexpr int kImageBytes = kDataBlockSize - 3;  // between the block number and the CRC
    const int carried = block[kImageBytes + 1] | (block[kImageBytes + 2] << 8);
    return BlockDefsAndFuncs::CalcCrc(block.subspan(1, kImageBytes), kImageBytes) == carried;
}

// The held "FILE" body and the answered version, both there: memory takes them together.
void takeToolConfigurationWhenWhole() {
    using namespace EEPromDatDefs;
    if (!ToolFileHeld || !ToolFileVersion) return;
    // Four blocks of 131 bytes: block number, 128 image bytes, two CRC bytes.
    for (int i = 0; i < kImageSize; ++i) EEPROMImage[std::size_t(i)] = ToolFileImage[std::size_t(i + 1 + 3 * (i / 128))];
    GlobalsAndDefs::ImageSoftwareVersion = *ToolFileVersion;
    ToolFileHeld = false;
    ToolFileVersion.reset();
    ToolEEReceived = true;
}

void storeBlock(const std::uint8_t* block) {
    using namespace BlockDefsAndFuncs;
    const std::uint8_t n = block[0];
    std::copy_n(block, kDataBlockSize, BlockDat.Block[n].begin());
    ++BlockDat.RxBlockCount;
    BlockDat.RxBlockList[BlockDat.RxBlockListCount] = n;
    if (BlockDat.RxBlockListCount < 255) ++BlockDat.RxBlockListCount;  // then entry 255 is overwritten
}

}  // namespace

void ProcessBlockMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log) {
    using namespace BlockDefsAndFuncs;
    const int n = callLength(bbuffer, bytes);
    if (n < 5) return;  // also while a block is in progress
    // Past 1000 staged bytes the stream starts over: the stage's first 1000 bytes are its room.
    const StagedStream stream{std::span(BlockStage).first(kBlockStageLimit), BlockStageCount, CommDef::BlockInProgress,
                              kHeaderSkipBlock, "BLOCK", false};
    if (!StageCall(stream, bbuffer, n, log)) return;
    if (TakeStagedBlocks(stream, storeBlock)) BlockReceived = true;
}

void ProcessEEBlockMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log) {
    using namespace EEPromDatDefs;
    const int n = callLength(bbuffer, bytes);
    const StagedStream stream{EEStage, EEStageCount, CommDef::EEBlockInProgress, kHeaderSkipBlock, "EPROM", true};
    if (!StageCall(stream, bbuffer, n, log)) return;
    if (TakeStagedBlocks(stream, [](const std::uint8_t* block) { std::copy_n(block, kDataBlockSize, BlockBuffer.begin()); }))
        EEBlockReceived = true;
}

void ProcessSTEEMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log) {
    using namespace EEPromDatDefs;
    const int n = callLength(bbuffer, bytes);
    const StagedStream stream{ToolFileStage, ToolFileStageCount, CommDef::ToolFileInProgress, kHeaderSkipFile, "FILE",
                              true};
    if (!StageCall(stream, bbuffer, n, log)) return;

    if (ToolFileStageCount < kFileBodyLength) {
        CommDef::ToolFileInProgress = true;
        return;
    }
    if (ToolFileStageCount == kFileBodyLength) {
        CommDef::ToolFileInProgress = false;
        ToolFileStageCount = 0;
        // A configuration is taken whole or not at all: a block out of place or with a bad CRC
        // (a stream cut and joined with other bytes) leaves memory as it was.
        if (const int bad = FirstBadToolFileBlock(std::span(ToolFileStage).first(kFileBodyLength)); bad >= 0) {
            log.AppendText(QStringLiteral("FILE block %1 failed its check: configuration not taken").arg(bad));
            ToolEERefused = true;
            return;
        }
        std::copy_n(ToolFileStage.begin(), kFileBodyLength, ToolFileImage.begin());
        ToolFileHeld = true;
        takeToolConfigurationWhenWhole();
    }
    // More than 524 staged (a count left over from an earlier, broken transfer): nothing is
    // stored; the next call then overflows the stage, which resets it for the message after.
}

int FirstBadToolFileBlock(std::span<const std::uint8_t> body) {
    for (int k = 0; k < kFileBodyLength / kDataBlockSize; ++k) {
        if (body.size() < std::size_t((k + 1) * kDataBlockSize)) return k;
        if (!toolFileBlockChecks(body.subspan(std::size_t(k * kDataBlockSize), kDataBlockSize), k)) return k;
    }
    return -1;
}

void AwaitToolConfiguration() {
    using namespace EEPromDatDefs;
    ToolFileHeld = false;
    ToolFileVersion.reset();
    ToolEEReceived = ToolEERefused = false;
}

void ToolConfigurationAnswered(const QString& version) {
    EEPromDatDefs::ToolFileVersion = version;
    takeToolConfigurationWhenWhole();
}

void ForgetToolConfiguration() {
    EEPromDatDefs::ToolFileHeld = false;
    EEPromDatDefs::ToolFileVersion.reset();
}

void ProcessSTDLMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log) {
    using namespace CommDef;
    // The sequence number is element 5 of every call; a buffer without it carries no chunk.
    constexpr int kSeqIndex = 5;
    if (bbuffer.size() <= kSeqIndex) return;
    const int n = callLength(bbuffer, bytes);

    if (!ToolLogInProgress) ToolLogCount = 0;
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
    const StagedStream stream{ToolLogStage, ToolLogCount, ToolLogInProgress, kSTDLHeaderLength, "LOGG", true};
    if (!StageCall(stream, bbuffer, n, log)) return;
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

void ResetStreamStaging() {
    CommDef::BlockInProgress = false;
    BlockDefsAndFuncs::BlockStageCount = 0;
    CommDef::EEBlockInProgress = false;
    EEPromDatDefs::EEStageCount = 0;
    CommDef::ToolFileInProgress = false;
    EEPromDatDefs::ToolFileStageCount = 0;
    CommDef::ToolLogInProgress = false;
    CommDef::ToolLogCount = 0;
}

void SpoolProcessor::ProcessSpoolMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log) {
    // Every call leaves the buffer empty (below), so the count is 0 here and no buffer-pointer
    // problem can arise.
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
    // Only a queue full of records that the monitor has not taken loses one.
    if (!SpoolDefs::QueueRecord(SpoolDefs::SpoolDat)) log.AppendText(QStringLiteral("Warning: Spool messages are too fast?"));
}
