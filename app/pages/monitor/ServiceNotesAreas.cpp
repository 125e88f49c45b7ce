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

}  // namespace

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
