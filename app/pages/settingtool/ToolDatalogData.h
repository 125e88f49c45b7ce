#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <span>

#include "app/common/EEPromDatDefs.h"

// A datalog as the setting tool sends it, and the data-log file (.dfg) made from it.
//
// The tool sends numbered blocks: block 1 holds 528 bytes (four version characters and the
// configuration image as four 131-byte data blocks), the others 512 bytes of datalog data each,
// the last one shorter. The datalog data is a run of 131-byte data blocks and a 4-byte clock
// count (low byte first, four counts a second): 155 blocks in the small format (blocks 2-41, 341
// bytes in block 41), 218 in the big one (blocks 2-57, 402 bytes in block 57).
namespace ToolDatalogData {

inline constexpr int kFirstBlockLength = 528;
inline constexpr int kBlockLength = 512;
inline constexpr int kRecordLength = 132;  // a data block and CR

struct Layout {
    int lastBlock;   // 41 or 57
    int lastLength;  // data bytes of the last block: 341 or 402
    int dataBlocks;  // 155 or 218
    int dataBytes() const { return dataBlocks * 131 + 4; }
    int recordBytes() const { return dataBlocks * kRecordLength; }
};
Layout LayoutOf(bool big);

// The data bytes of block n (from 1) and where they belong in the received datalog.
int ChunkLength(int block, bool big);
int ChunkOffset(int block);

// Block 1: the version characters and the image (block numbers and CRCs skipped, not checked).
struct FirstBlock {
    QString version;
    EEPromDatDefs::Image image{};
};
FirstBlock FormatEEpromData(std::span<const std::uint8_t> received);

// The datalog data (from offset 528 of what was received) as records of 132 bytes (the data
// block and CR), then the 4 counter bytes: the DatalogImage.
QByteArray FormatDLData(std::span<const std::uint8_t> received, bool big);
// The clock count behind the records of a DatalogImage.
std::uint32_t CounterOf(const QByteArray& datalogImage, bool big);

// Sync and rtc of the tool's file: rtc the counter / 4; Sync the seconds from 1989-01-01 00:00
// to `now` (scaled by 32768/32000 and rounded for software types 3 and lower) minus the
// counter / 4, rounded and without sign. Roundings take halves to the even number.
struct ToolSync {
    long long sync;
    long long rtc;
};
ToolSync SyncOf(std::uint32_t counter, const QDateTime& now, int softwareType);

// The whole .dfg: the data-log header (file name from fileTitle, date `now`, the software text
// `version`, relay, control and position fields from the image, Sync by softwareType) and every
// record of the DatalogImage; the counter bytes are not written.
QByteArray ToolDfgBytes(const QString& fileTitle, const QDateTime& now, const QString& version,
                        const EEPromDatDefs::Image& image, const QByteArray& datalogImage, bool big, int softwareType);

// Writes the file through a save file (an existing file stays whole unless the new one was
// written). False on failure, with the reason in *error.
bool WriteToolDfg(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace ToolDatalogData
