/*
 * Formats the terminal's bytes and log lines and reads its entry boxes. The request and reply
 * lines share stamped for the direction and time and bytesText for the five bytes, which in turn
 * uses tohex and toascii. AppendCut then joins a finished line to the log text; the caller keeps
 * the log.
 */
#include "app/pages/monitor/RequestTerminal.h"

#include <QStringList>

#include "app/common/UtilityFuncs.h"
#include "platform/AnsiText.h"

namespace RequestTerminal {
namespace {

// Indexed by the character code itself, so the order must stay as it is.
const std::array<const char*, 32> kControlNames{
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",  "VT", "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS", "GS", "RS", "US"};

const QString kCrLf = QStringLiteral("\r\n");

// The five bytes in hexadecimal, four blanks, the five as characters, each set joined by ".".
QString bytesText(const FiveBytes& bytes) {
    QStringList hex, ascii;
    for (const std::uint8_t b : bytes) {
        hex << tohex(b);
        ascii << toascii(b);
    }
    return hex.join(QLatin1Char('.')) + QStringLiteral("    ") + ascii.join(QLatin1Char('.'));
}

QString stamped(const char* direction, const QString& time) {
    return QLatin1String(direction) + QStringLiteral(" (") + time + QStringLiteral(") = ");
}

}  // namespace

QString tohex(std::uint8_t b) { return UtilityFuncs::FormatHexByte(b); }

QString tobinary(std::uint8_t b) { return UtilityFuncs::ByteToBinary(b); }

QString toascii(std::uint8_t b) {
    if (b < kControlNames.size()) return QString::fromLatin1(kControlNames[b]);
    if (b == 127) return QStringLiteral("DEL");
    return platform::fromAnsi(QByteArray(1, char(b)));
}

// The column indexes the captions unchecked, so it must be 0 to 4.
NumberEntry::Rule EntryRule(int column) {
    static const char* const captions[] = {"Function", "Address", "Data L", "Data M", "Data H"};
    return NumberEntry::HexRule(QLatin1String(captions[column]), 0, 255);
}

std::optional<std::uint8_t> EntryByte(const QString& text, int column) {
    const NumberEntry::Reading reading = NumberEntry::Read(text, EntryRule(column));
    if (!reading) return std::nullopt;
    // The rule limits the number to 0 to 255, so the cast loses nothing.
    return std::uint8_t(reading.whole());
}

bool EntryTooLong(const QString& text) { return text.size() > kLongestEntry; }

QString RequestLine(const QString& time, const FiveBytes& bytes) { return stamped("Tx", time) + bytesText(bytes) + kCrLf; }

QString ReplyLine(const QString& time, const FiveBytes& bytes) {
    return stamped("Rx", time) + bytesText(bytes) + kCrLf + kCrLf;
}

QString FailureLine(const QString& time) { return stamped("Rx", time) + QStringLiteral("FAIL - TIMEOUT!") + kCrLf + kCrLf; }

// The cut counts characters, not lines, so the oldest entry left may start partway through. With a
// limit of 10, a log of 8 and a line of 5, the first 3 characters go.
QString AppendCut(const QString& log, const QString& line, int limit) {
    const QString all = log + line;
    return all.size() > limit ? all.right(limit) : all;
}

}  // namespace RequestTerminal
