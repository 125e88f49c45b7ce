#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/common/BlockDefsAndFuncs.h"

// The data-log file (".dfg"): a 132-byte header, then one 132-byte record per data-logger block
// (the 131 bytes of the block as stored, then CR). Header, by offset:
//     0 Sync (12 digits)  12 TAB   13 rtc (12 digits)  25 TAB   26 file name (12, right-aligned)
//    38 TAB   39 written at "ddd dd MMM yyyy hh:mm:ss" (24)  63 TAB   64 software text (4)  68 TAB
//    69 relay settings S1-S4, positions S1-S4, settings S5-S8, positions S5-S8 (16)   85 TAB
//    86 control configuration word, low byte first (2)  88 TAB   89 stroke time constant
//    90 full-stroke position count (3)   93 37 spaces   130 0x1A   131 CR
// Sync and rtc tie the actuator clock to the calendar: rtc is the clock count at the clock read
// divided by 4, Sync the seconds from 1989-01-01 00:00:00 to that read minus rtc (both in the
// actuator's 4.096-count seconds for software types 3 and lower).
//
// The data-logger page and the event monitor read and write the same layout with small
// differences, chosen by DfgVariant.
namespace DfgFile {

enum class DfgVariant {
    DatalogPage,   // records 0..last event block; 25 starts/torque/statistics blocks required
    EventMonitor,  // records 0..current block + 1; stops at a block number it does not know
};

inline constexpr int kHeaderSize = 132;
inline constexpr int kRecordSize = 132;
inline const QString kNoFileSelected = QStringLiteral("No File Selected");

// Sync and rtc as written (see ComputeSync).
struct SyncFields {
    long long sync = 0;
    long long rtc = 0;
};

struct DfgHeader {
    double clockCount = 0;     // the actuator clock count read with pcTime
    QDateTime pcTime;          // the PC's time at that clock read
    QDateTime writtenAt;       // the time of writing (the header's date text)
    int softwareType = 0;      // MainSoftwareType
    QString mainSoftwareVersion;  // the version text written for software type 4
    std::array<std::uint8_t, 8> relaySettings{};   // S1-S8
    std::array<std::uint8_t, 8> relayPositions{};  // S1-S8
    std::uint16_t controlConfiguration = 0;
    std::uint8_t strokeTimeConstant = 0;
    std::array<std::uint8_t, 3> positionData{};
    // When set, written as they are instead of computed from clockCount and pcTime, and the
    // software text written as given instead of by softwareType (files made from the setting
    // tool's datalogs, whose clock count and version come from the tool).
    std::optional<SyncFields> givenSync;
    std::optional<QString> givenSoftwareText;
};

// --- Header fields ---

// The file's base name field: the path without its last 4 characters (the extension), at most
// the last 12 of those, cut after the last "\" or "/"; right-aligned in 12 characters.
QString FileNameField(const QString& path);
// The software text written for a software type: "V101", "V102", "V103", the version text for
// type 4 (four characters), "V???" otherwise.
QString SoftwareText(int softwareType, const QString& mainSoftwareVersion);
// The software type a file's four software characters give. The event monitor does not know
// "V106".
int SoftwareTypeOf(const QByteArray& text, DfgVariant variant);
// Sync and rtc as written (a Sync below zero as "-" and 11 digits): D whole seconds from 1989-01-01 to pcTime (scaled to 4.096-count
// seconds for types 3 and lower), R = clock count / 4; rtc = R, Sync = D - R.
SyncFields ComputeSync(double clockCount, const QDateTime& pcTime, int softwareType);
// A Sync or rtc field as seconds: its number, times 32000 / 32768 when scaled, rounded (halves
// to even).
double SyncFieldToSeconds(const QByteArray& field, bool scaled);
// The time-of-writing field as the data-logger page shows it: a space and its first 24 characters.
QString DateFieldToText(const QByteArray& field);

QByteArray HeaderBytes(const QString& path, const DfgHeader& header);

// --- Writing ---

// The blocks written for an event pointer (offset, current block, wrapped), in file order;
// empty when the pointer is all zero (nothing logged).
std::vector<int> BlocksToWrite(const std::array<std::uint8_t, 3>& pointer, DfgVariant variant);

struct WriteResult {
    enum class Status { Saved, NoRecords, Failed };
    Status status = Status::Failed;
    QString message;  // for NoRecords and Failed: what to tell the user
};
// Writes header and records through a save file: a file of the same name stays as it was
// unless the whole new file was written.
WriteResult WriteDfgFile(const QString& path, const DfgHeader& header, const BlockStore& store, DfgVariant variant);

// --- Reading ---

struct DfgContents {
    std::array<DataBlock, 256> rows{};
    std::bitset<256> present;  // rows the file holds
    int softwareType = 1;
    double syncSeconds = 0;
    double rtcSeconds = 0;
    QString timeStamp;  // a space and the 24 date characters (data-logger page)
    std::array<std::uint8_t, 8> relaySettings{};
    std::uint16_t controlConfiguration = 0;
    std::uint8_t strokeTimeConstant = 0;
    std::array<std::uint8_t, 3> positionData{};
    int validBlockCount = 0;  // records of blocks 0xC0-0xC7, 0xD0-0xDF, 0xF0
    bool pointerPresent = false;
    std::array<std::uint8_t, 3> pointer{};  // from block 0xE0 when present
};

struct ReadResult {
    bool ok = false;
    bool missing = false;  // no file of that name: nothing to tell beyond the file box
    // When not ok: why, naming the file. When ok: empty, or what the reader noticed and read
    // past (each unexpected header byte, for the data-logger page a log that lacks some of the
    // 25 decoded blocks, with how many blocks of each kind it holds, the event monitor's first
    // unknown block), to be shown before the contents are used all the same.
    QString message;
    DfgContents contents;
};

// Parses a whole file's bytes; `path` only names the file in messages. A file whose header is a
// data log's (it starts with the Sync and rtc numbers) is read as far as it goes: an
// unexpected header byte, a part record at the end, a log without all 25 decoded blocks
// (told as a file loaded in part, with its blocks counted by kind) or (event monitor) a block number it does not know leave a
// notice and what was read. A file too short for a header, a header without the clock
// numbers, or one that fits nowhere with no decoded block behind it, is refused, whatever
// records follow.
ReadResult ParseDfg(const QByteArray& bytes, const QString& path, DfgVariant variant);
ReadResult ReadDfgFile(const QString& path, DfgVariant variant);

// Puts what a file held into the block store as its reader does: the data-logger page empties
// rows 0x80-0xFF first, the event monitor every row; then each record's row.
void CommitBlocks(const DfgContents& contents, BlockStore& store, DfgVariant variant);

}  // namespace DfgFile
