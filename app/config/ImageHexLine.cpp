/*
 * Turns the hex text after a line's first TAB into bytes, or tells whether enough of it is there.
 * Both entry points judge characters through hexDigit, but StoreHexLine takes what it can from a
 * damaged pair while CarriesBytes refuses it, so a line stored without a message can still fail
 * CarriesBytes.
 */
#include "app/config/ImageHexLine.h"

#include <algorithm>

#include "platform/MsgBox.h"

namespace ImageHexLine {
namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// An unreadable second digit leaves the first unshifted: "3C" gives 3 * 16 + 12 = 60, but "3X"
// gives 3, not 48.
std::uint8_t pairValue(QChar first, QChar second) {
    const int high = hexDigit(first);
    if (high < 0) return 0;
    const int low = hexDigit(second);
    return std::uint8_t(low < 0 ? high : high * 16 + low);
}

}  // namespace

void StoreHexLine(const QString& line, int start, std::span<std::uint8_t> target, MissingValue missing) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0 || tab == line.size() - 1) {
        if (missing == MissingValue::Report) platform::MsgBox(QStringLiteral("Bad data line: ") + line);
        return;
    }
    const QStringView value = QStringView(line).mid(tab + 1);
    // One box for the line, whatever is wrong with it: the first fault found names it.
    const bool told = value.size() % 2 != 0;
    if (told) platform::MsgBox(QStringLiteral("Bad data line: ") + line + QStringLiteral(" (odd number of chars)"));

    const qsizetype pairs = value.size() / 2;
    for (qsizetype k = 0; k < pairs; ++k) {
        // Signed, so a negative start is caught before the cast below.
        const qsizetype index = start + k;
        if (index < 0 || index >= qsizetype(target.size())) {
            if (!told)
                platform::MsgBox(QStringLiteral("ReadData Error :") + line + QStringLiteral(" , Addr: ") +
                                 QString::number(start));
            return;
        }
        target[std::size_t(index)] = pairValue(value[2 * k], value[2 * k + 1]);
    }
}

bool CarriesBytes(const QString& line, int count) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    // For a count of 2, three characters after the TAB fail here; the shortened slice alone could
    // pass all_of.
    if (tab < 0 || line.size() - tab - 1 < 2 * qsizetype(count)) return false;
    const QStringView digits = QStringView(line).mid(tab + 1, 2 * qsizetype(count));
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return hexDigit(c) >= 0; });
}

}  // namespace ImageHexLine
