#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

class CommsLog;

// The stream processors: they turn the fixed-length messages of the "BLOCK",
// "EPROM", "SPOOL", "FILE" and "LOGG" streams into shared data (BlockDefsAndFuncs,
// EEPromDatDefs, SpoolDefs, CommDef) and raise the flags that the requesters poll.
//
// Each takes the received bytes (elements 0 to bytes - 1 of bbuffer; a `bytes` beyond the
// buffer's own size counts as the size) and the comms log of the link window that received
// them. Their receive path is MessageCutter, which hands each one whole message of the stream's
// full length; the continuation logic (in-progress flags) is kept, so a call may also carry part
// of a message, the rest of one, or several.
//
// Every buffer is bounded:
// - staging ("EPROM" 256, "FILE" 541, "LOGG" 541 bytes): bytes that would land outside it, or a
//   staging count that other code left outside it, are dropped, the drop is logged as
//   "<stream> stream overflow: N bytes dropped" (N: the bytes staged and the rest of the call),
//   and that stream's staging and in-progress flag are reset, so its next message is received
//   cleanly. Each stream has its own count (StageCall in StreamProcessors.cpp is the one rule).
// - the setting tool's data log (ToolReceiveBuffer, 32541 bytes): a chunk is stored as far as
//   it fits, "Setting tool data log full: N bytes dropped" is logged for the rest, and the chunk
//   counts as taken (ToolDLReceived, ToolLogLastSeq), so the transfer goes on to its end.
// - "BLOCK" keeps its own rule: past 1000 staged bytes it silently starts over.
// - the spool buffer (201 bytes): what does not fit is dropped and logged as "SPOOL stream
//   overflow: N bytes dropped"; the buffer is empty between calls.

// Stream message lengths, headers included.
inline constexpr int kBlockMsgLength = 136;    // "BLOCK" + DataBlock
inline constexpr int kEEBlockMsgLength = 136;  // "EPROM" + DataBlock
inline constexpr int kSpoolMsgLength = 23;     // "SPOOL" + 17 fields + checksum
inline constexpr int kSTEEMsgLength = 534;     // "FILE" + 6 bytes + 4 DataBlocks
inline constexpr int kSTDLHeaderLength = 6;    // "LOGG" + 1 byte + sequence number; data follows

// "BLOCK": data-logger blocks into BlockDat.Block (row = block number), RxBlockList,
// RxBlockCount; raises BlockReceived.
void ProcessBlockMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log);
// "EPROM": one block into BlockBuffer; raises EEBlockReceived.
void ProcessEEBlockMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log);
// "FILE": the setting tool's 512-byte configuration. The four blocks are checked first
// (FirstBadToolFileBlock): a message that fails is logged, changes nothing and raises
// ToolEERefused. A message that checks is held in ToolFileImage and taken with the tool's answer
// to the request that asked for it (below).
void ProcessSTEEMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log);

// The first block of a 524-byte "FILE" body that breaks the rule, -1 when there is none. The rule:
// the four blocks (131 bytes: block number, 128 image bytes, CRC low byte first) are numbered 0-3
// in order and each checks in one of two forms. A tool that builds its blocks itself sends data
// blocks, whose CRC covers the block number and the data; a tool that gives back the record this
// program sent into its slot sends the record's blocks, whose CRC covers the 128 image bytes alone.
int FirstBadToolFileBlock(std::span<const std::uint8_t> body);

// A configuration asked of the setting tool comes in two parts, in either order (both may come in
// one read): the tool's answer, which carries its version, and the "FILE" message, which carries
// its image. Memory (EEPROMImage and ImageSoftwareVersion) takes both together, once both have
// come and the message checked, and ToolEEReceived is raised; until then, and when either part
// fails, memory is as it was.
// The request is about to go out: nothing held from before counts; both flags are lowered.
void AwaitToolConfiguration();
// The tool answered with this version; the configuration is taken if its message has come.
void ToolConfigurationAnswered(const QString& version);
// The request failed or its wait gave up: a message that comes later is not taken.
void ForgetToolConfiguration();

// "LOGG": one data-log chunk appended to ToolReceiveBuffer; raises ToolDLReceived. A chunk
// repeating the last sequence number ends the transfer (and lowers datawaiting).
void ProcessSTDLMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log);

// Forgets every message partly staged: the in-progress flags and staging counts of "BLOCK",
// "EPROM", "FILE" and "LOGG", so that the next message of each is read from its header. For a
// command or transfer that gave up (MessageCutter::DropBrokenMessage); the last "LOGG" sequence
// number is kept, as it belongs to the transfer, not to the message.
void ResetStreamStaging();

// "SPOOL": the live status record. Each link window owns one spool buffer (through its
// MessageCutter); the two windows never share it.
class SpoolProcessor {
public:
    static constexpr int kSpoolBufferSize = 201;

    // Decodes every whole, good 23-byte message of the call into SpoolDefs::SpoolDat and queues
    // it for the monitor (SpoolDefs::QueueRecord, which raises SpoolRecordWaiting), logging
    // "Warning: Spool messages are too fast?" when the queue was full and lost its oldest record;
    // a bad checksum logs "Checksum Error", a call shorter than 23 bytes logs "Short 'spool'
    // message(n) in spool mode (discarded)". SpoolMessageSeen is set by every call.
    void ProcessSpoolMsg(const QByteArray& bbuffer, std::int16_t bytes, CommsLog& log);

    // Bytes in the buffer between calls: always 0, as a call keeps nothing for the next one.
    std::int16_t SpoolBufferCount() const { return spoolBufferCount_; }
    const std::array<std::uint8_t, kSpoolBufferSize>& SpoolBuffer() const { return spoolBuffer_; }

private:
    void decode(const std::uint8_t* message, CommsLog& log);

    std::array<std::uint8_t, kSpoolBufferSize> spoolBuffer_{};
    std::int16_t spoolBufferCount_ = 0;
};
