#pragma once
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "app/common/SpoolDefs.h"

// The texts of the EEPROM page's engineering dumps, for the report viewer.
//
// A hex dump is a title line and then lines of an address (four hex digits: its high byte, then
// its low byte), two spaces and the line's items, each item followed by one space. Every line
// ends with CR LF and the text with one more CR LF. Title lines end with the time, a space and
// the date.
namespace EepromDumps {

// --- Actuator RAM: 2048 bytes, 64 lines of 32 ---
inline constexpr int kRamDumpBytes = 2048;
inline constexpr int kRamBytesPerRead = 3;
QString RamDump(std::span<const std::uint8_t, kRamDumpBytes> ram, const QDateTime& now);

// --- Data logger: blocks first..last of 128 bytes, lines of 16 ---
inline constexpr int kLogBlockBytes = 128;
inline constexpr int kLogBufferSize = 256 * kLogBlockBytes;
using LogBuffer = std::array<std::uint8_t, kLogBufferSize>;  // block b at b * 128
// Called before each byte is converted, with the byte's address and the length of the text so
// far, so that the page can show its progress.
using ByteProgress = std::function<void(int address, int textLength)>;
QString DataloggerDump(const LogBuffer& buffer, int firstBlock, int lastBlock, const QDateTime& now,
                       const ByteProgress& progress = {});

// --- An option card's EEPROM: 128 words, 8 lines of 16 ---
inline constexpr int kOptionEepromWords = 128;
// The two reply bytes of a word read, in the order the reply gives them.
struct OptionWord {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};
// Each word is shown as its second byte, a space, its first byte.
QString OptionEepromDump(int channel, std::span<const OptionWord, kOptionEepromWords> words, const QDateTime& now);

// --- A recorded live-status file of the first software generation ---
inline constexpr int kLoggerFileHeaderBytes = 40;  // skipped
inline constexpr int kLoggerFileMaxRecords = 1024;
inline constexpr int kLoggerFileShownRecords = 512;
// The file's records after its header; a short last record is filled up with zeros. Nothing when
// the file cannot be read or holds more than 1024 records.
std::optional<std::vector<SpoolRecord>> ReadLoggerFile(const QString& path);
// Records 0 to 511 (zeros past the file's end), each without its position count.
QString LoggerFileDump(const std::vector<SpoolRecord>& records, const QDateTime& now);

// The time, a blank and the date, as the title lines end.
QString TimeAndDate(const QDateTime& now);

}  // namespace EepromDumps
