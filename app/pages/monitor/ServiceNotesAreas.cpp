#include "app/pages/monitor/ServiceNotesAreas.h"

#include <algorithm>

#include "app/common/EEPromDatDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/config/SentIntoMemory.h"
#include "platform/AnsiText.h"

namespace ServiceNotesAreas {
namespace {

constexpr QChar kNul{0x00};
constexpr QChar kNotesEnd{0xFF};  // code page 1252 byte 0xFF

// A text within `room` bytes: ended with a NUL when shorter, cut to the room when longer.
QString nulEnded(const QString& text, int room) {
    if (text.size() >= room) return text.left(room);
    return text + kNul;
}

// Where a read text ends: the first NUL or 0xFF byte, or the end of the room.
qsizetype textEnd(const QByteArray& room) {
    for (qsizetype i = 0; i < room.size(); ++i) {
        const auto b = std::uint8_t(room[i]);
        if (b == 0x00 || b == 0xFF) return i;
    }
    return room.size();
}

bool shownAsTyped(QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; }

// A character as the refusal names it: a line break or another control character by what it
// is, any other in quotes (one of two UTF-16 units whole).
QString namedCharacter(const QString& text, qsizetype i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') return QStringLiteral("a line break");
    if (c.category() == QChar::Other_Control)
        return QStringLiteral("the control character 0x") + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    const qsizetype units = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return u'"' + text.mid(i, units) + u'"';
}

}  // namespace

QString UnshownCharacterRefusal(const QString& box, const QString& text) {
    const auto unshown = std::find_if_not(text.begin(), text.end(), shownAsTyped);
    if (unshown == text.end()) return QString();
    return box + QStringLiteral(" may hold only the characters an actuator shows back (printable ASCII, blank to ~): ") +
           namedCharacter(text, unshown - text.begin()) + QStringLiteral(" is not one of them - please change the text");
}

AreaWrite idCodeWrite(int index, const QString& code) {
    return {kIdCodeFirst + kIdCodeRoom * index, nulEnded(code, kIdCodeRoom)};
}

std::optional<AreaWrite> userNotesWrite(const QString& notes) {
    if (notes.size() > kUserNotesMaxChars) return std::nullopt;
    return AreaWrite{kUserNotesStart, notes + kNotesEnd};
}

AreaWrite manufacturingWrite(const QString& text) {
    return {kManufacturingStart, nulEnded(text, kManufacturingRoom)};
}

QByteArray bytesOf(const AreaWrite& write) { return platform::toAnsi(write.text); }

QString shownText(const ReadArea& read) {
    return UtilityFuncs::Printable(platform::fromAnsi(read.room.left(textEnd(read.room))));
}

std::optional<AreaWrite> readBack(const std::optional<ReadArea>& read, const QString& box) {
    if (!read || box != shownText(*read)) return std::nullopt;
    const qsizetype end = std::min(textEnd(read->room) + 1, read->room.size());
    return AreaWrite{read->start, platform::fromAnsi(read->room.left(end))};
}

bool takeIntoMemory(const std::vector<AreaWrite>& taken) {
    return SentIntoMemory::Take(SentIntoMemory::Bytes([taken](EEPromDatDefs::Image& image) {
        for (const AreaWrite& write : taken) {
            const QByteArray bytes = bytesOf(write);
            std::copy(bytes.begin(), bytes.end(), image.begin() + write.start);
        }
    })).texts;
}

}  // namespace ServiceNotesAreas
