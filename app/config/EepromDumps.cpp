/*
 * Formats memory already read from an actuator, or records read from a file, as hex text for
 * display. The RAM and data logger dumps build their rows with byteLine, while the option card and
 * logger file dumps lay out their own; the titles all pass through title and TimeAndDate. The
 * functions keep no state between calls, and the time is handed in by the caller.
 */
#include "app/config/EepromDumps.h"

#include <QFile>

#include "app/common/UtilityFuncs.h"
#include "platform/DateText.h"

namespace EepromDumps {
namespace {

const QLatin1String kLineEnd("\r\n");

using UtilityFuncs::FormatHexByte;

QString addressText(int address) {
    // Address 0x01F0 is split into 01 and F0, giving "01F0"; bits above the low 16 are dropped.
    return FormatHexByte(std::uint8_t((address >> 8) & 0xFF)) + FormatHexByte(std::uint8_t(address & 0xFF));
}

// One dump line: the address, two spaces, and the bytes each followed by a space.
QString byteLine(int address, std::span<const std::uint8_t> bytes) {
    QString line = addressText(address) + QStringLiteral("  ");
    for (std::uint8_t b : bytes) line += FormatHexByte(b) + QLatin1Char(' ');
    return line + kLineEnd;
}

QString title(const QString& begin, const QDateTime& now) { return begin + TimeAndDate(now) + kLineEnd; }

// The record bytes the logger-file dump shows, in its column order: clock, status, relays,
// position and torque %, temperature, display and lamps. The position count (0-2) is left out.
constexpr std::array<int, 17> kLoggerColumns = {3, 4, 7, 8, 9, 10, 11, 5, 6, 19, 14, 15, 16, 17, 12, 13, 18};

}  // namespace

QString TimeAndDate(const QDateTime& now) {
    // The general text is the date, a blank and the time: turn it round.
    const QString time = now.time().toString(QStringLiteral("HH:mm:ss"));
    const QString dateAndTime = platform::GeneralDateTimeText(now);
    // Cuts the time and the blank before it off the end: with a 10-character date the text has 19
    // characters, and 19 - 8 - 1 leaves 10. This holds only while the general text ends in a time
    // as long as HH:mm:ss.
    return time + QLatin1Char(' ') + dateAndTime.left(dateAndTime.size() - time.size() - 1);
}

QString RamDump(std::span<const std::uint8_t, kRamDumpBytes> ram, const QDateTime& now) {
    constexpr int kPerLine = 32;
    QString text = title(QStringLiteral("ZR RAM image hex dump. Time = "), now);
    // 2048 is a multiple of 32, so the last row starts at 2016 and each subspan stays inside the
    // buffer.
    for (int a = 0; a < kRamDumpBytes; a += kPerLine) text += byteLine(a, ram.subspan(std::size_t(a), kPerLine));
    return text + kLineEnd;
}

QString DataloggerDump(const LogBuffer& buffer, int firstBlock, int lastBlock, const QDateTime& now,
                       const ByteProgress& progress) {
    constexpr int kPerLine = 16;
    constexpr int kLinesPerBlock = kLogBlockBytes / kPerLine;
    QString text = title(QStringLiteral("ZR Datalogger image hex dump. Time = "), now);
    const std::span<const std::uint8_t> all(buffer);
    for (int line = firstBlock * kLinesPerBlock; line <= lastBlock * kLinesPerBlock + kLinesPerBlock - 1; ++line) {
        const int address = line * kPerLine;
        // An empty std::function throws when called, hence the test. The 16 calls for a row come
        // before the row is appended, so they all report the same text length.
        if (progress)
            for (int a = address; a < address + kPerLine; ++a) progress(a, int(text.size()));
        text += byteLine(address, all.subspan(std::size_t(address), kPerLine));
    }
    return text + kLineEnd;
}

QString OptionEepromDump(int channel, std::span<const OptionWord, kOptionEepromWords> words, const QDateTime& now) {
    constexpr int kPerLine = 16;
    QString text = title(QStringLiteral("ZR Option EEPROM image hex dump. Channel = ") + QString::number(channel) +
                             QStringLiteral(" Time = "),
                         now);
    // The address counts words, not bytes: rows are labelled 0000, 0010 up to 0070, though each
    // shows 32 byte values.
    for (int w = 0; w < kOptionEepromWords; w += kPerLine) {
        QString line = addressText(w) + QStringLiteral("  ");
        for (int k = w; k < w + kPerLine; ++k) {
            const OptionWord& word = words[std::size_t(k)];
            line += FormatHexByte(word.second) + QLatin1Char(' ') + FormatHexByte(word.first) + QLatin1Char(' ');
        }
        text += line + kLineEnd;
    }
    return text + kLineEnd;
}

std::optional<std::vector<SpoolRecord>> ReadLoggerFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    std::vector<SpoolRecord> records;
    // A file no longer than its header skips the loop and gives an empty list, which differs from
    // the nullopt of a file that cannot be opened.
    for (qsizetype at = kLoggerFileHeaderBytes; at < bytes.size(); at += SpoolRecord::kSize) {
        // Tested before adding, so exactly 1024 records are accepted and even one byte beyond them
        // refuses the whole file.
        if (int(records.size()) == kLoggerFileMaxRecords) return std::nullopt;
        records.push_back(SpoolRecord::fromBytes(bytes.mid(at, SpoolRecord::kSize)));
    }
    return records;
}

QString LoggerFileDump(const std::vector<SpoolRecord>& records, const QDateTime& now) {
    QString text = QStringLiteral("ZR Datalog File hex dump.") + title(QStringLiteral(" Time = "), now);
    // The row count is fixed: a file of 10 records still gives 512 rows, 10 to 511 from a default
    // record, and records from 512 on are not shown.
    for (int n = 0; n < kLoggerFileShownRecords; ++n) {
        const SpoolRecord record = n < int(records.size()) ? records[std::size_t(n)] : SpoolRecord{};
        QStringList columns;
        for (int i : kLoggerColumns) columns << FormatHexByte(record.byteAt(i));
        text += QStringLiteral("Record: ") + QString::number(n) + QStringLiteral(" | ") +
                columns.join(QLatin1Char(' ')) + kLineEnd;
    }
    return text;
}

}  // namespace EepromDumps
