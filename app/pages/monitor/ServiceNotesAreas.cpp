#include "app/pages/monitor/ServiceNotesAreas.h"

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

}  // namespace ServiceNotesAreas
