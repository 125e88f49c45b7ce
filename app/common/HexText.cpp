#include <QChar>

#include "app/common/UtilityFuncs.h"
#include "platform/AnsiText.h"

namespace UtilityFuncs {

int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

namespace {

// Reads the text two characters at a time (the last pair is one character when the length is
// odd). Each pair is read as a hex number from its left: reading stops at the first character
// that is not a hex digit, and a pair without a leading digit gives 0. So "4X" gives 4 and
// "XX" gives 0: callers write X for parameter digits that do not matter.
QByteArray hexToBytes(const QString& hex) {
    QByteArray out;
    out.reserve((hex.size() + 1) / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (qsizetype j = i; j < i + 2 && j < hex.size(); ++j) {
            const int d = HexDigitValue(hex[j]);
            if (d < 0) break;
            value = value * 16 + d;
        }
        out.append(char(value));
    }
    return out;
}

}  // namespace

QString FormatHexByte(std::uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

QString ByteToBinary(std::uint8_t b) { return QStringLiteral("%1").arg(b, 8, 2, QLatin1Char('0')); }

QString HexToChars(const QString& hex) { return platform::fromAnsi(hexToBytes(hex)); }

QByteArray BuildHexCommand(const QString& hex) {
    // "HHC02" in hex digits, so the header and the caller's bytes are read in one pass.
    QByteArray frame = hexToBytes(QStringLiteral("4848433032") + hex);
    std::uint32_t sum = 0;
    for (const char c : frame) sum += static_cast<unsigned char>(c);
    frame.append(char(sum % 256));
    return frame;
}

QString Printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= 32 && c.unicode() <= 126) {
            out.append(c);
        } else {
            out.append(QLatin1Char('.'));
            // A character outside the basic plane is two UTF-16 units but one character.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        }
    }
    return out;
}

}  // namespace UtilityFuncs
