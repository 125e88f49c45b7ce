/*
 * Converts between code page 1252 and QString, one byte to one UTF-16 unit, so both sides have the
 * same length. Decoding indexes kHigh and encoding searches the same table, so every byte comes
 * back unchanged from a round trip. Lines are cut in the raw bytes and each piece is decoded on
 * its own.
 */
#include "platform/AnsiText.h"

#include <array>

namespace platform {
namespace {
// Code page 1252 differs from Latin-1 only in 0x80-0x9F; 0 marks the five unassigned codes,
// which map to the C1 control of the same number, as Windows does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t decodeByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
    return b;
}

char encodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c) return char(0x80 + i);
        // An unassigned code goes back to its own byte: U+0081 meets the 0 at index 1 and gives
        // 0x81. U+0080 has no such entry, as index 0 holds 0x20AC, and ends as '?'.
        if (kHigh[i] == 0 && c == 0x80 + i) return char(c);
    }
    return '?';
}
}  // namespace

QString fromAnsi(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(decodeByte(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray toAnsi(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data();
    for (const QChar c : text) *to++ = encodeChar(c.unicode());
    return out;
}

QStringList splitAnsiLines(const QByteArray& bytes) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines << fromAnsi(bytes.mid(start, i - start));
        // Steps over the LF of a CR LF, which would otherwise add an empty line: "a\r\nb" gives
        // "a" and "b".
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines << fromAnsi(bytes.mid(start));
    return lines;
}

}  // namespace platform
