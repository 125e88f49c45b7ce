#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The three text areas of the actuator's configuration EEPROM that the service-notes dialog
// writes: eight hardware ID codes, the user notes and the manufacturing data. Each function gives
// the text handed to the EEPROM text writer (one byte per character, code page 1252) and where
// it starts. Only the text and its terminator are written; the rest of an area keeps its bytes.
namespace ServiceNotesAreas {

inline constexpr int kIdCodeCount = 8;
inline constexpr int kIdCodeFirst = 12;   // ID code i starts at 12 + 16 i
inline constexpr int kIdCodeRoom = 16;
inline constexpr int kUserNotesStart = 140;
inline constexpr int kUserNotesRoom = 48;
inline constexpr int kUserNotesMaxChars = kUserNotesRoom - 1;  // the last byte is the 0xFF end mark
inline constexpr int kManufacturingStart = 188;
inline constexpr int kManufacturingRoom = 66;
// Every area's text needs at least this many characters besides its terminator: the EEPROM text
// writer writes pairs of bytes and refuses a write of fewer than two, so an empty box is never
// sent.
inline constexpr int kMinChars = 1;

// The characters a typed text may hold: those a read shows back as they are, printable ASCII
// (blank to "~"). A read shows every other byte as "."; written, such a character could never be
// read back as typed.
// The message refusing a box's text for the first character outside them, naming the box and
// the character; empty when every character is one of them.
QString UnshownCharacterRefusal(const QString& box, const QString& text);

struct AreaWrite {
    int start = 0;
    QString text;  // the characters to write, terminator included
};

// An ID code shorter than its 16 bytes ends with a NUL; a code of 16 characters fills the area
// without one. A longer text (only the stored texts can be longer than the box allows) is cut to
// 16 characters so that it never reaches the next area.
AreaWrite idCodeWrite(int index, const QString& code);

// The user notes followed by the end mark 0xFF; none for notes longer than 47 characters, which
// the dialog refuses.
std::optional<AreaWrite> userNotesWrite(const QString& notes);

// The manufacturing text, ended with a NUL when shorter than its 66 bytes; a longer text is cut
// to 66 characters.
AreaWrite manufacturingWrite(const QString& text);

// The bytes the writer sends for a write: its text in code page 1252, one byte per character.
QByteArray bytesOf(const AreaWrite& write);

// An area as it was read from the actuator or a configuration file: the bytes of its whole room.
struct ReadArea {
    int start = 0;
    QByteArray room;
};

// The text of a read area as the dialog shows it: the bytes before the first NUL or 0xFF (a
// terminator, the notes' end mark, padding or erased bytes), each byte outside 32..126 as ".".
QString shownText(const ReadArea& read);

// When a box still shows the text read from its area, the write that puts that text back byte
// for byte: its bytes and the NUL or 0xFF after them, as read (nothing more when the text fills
// the room), so the area holds afterwards what it held. Nothing when the box has been changed:
// its text is then written by the area's rule.
std::optional<AreaWrite> readBack(const std::optional<ReadArea>& read, const QString& box);

// Writes the actuator took, every one of them: memory takes their bytes (SentIntoMemory), the
// texts with them. False when memory's texts are not of the actuator of the link now up, and were
// left as they are.
bool takeIntoMemory(const std::vector<AreaWrite>& taken);

}  // namespace ServiceNotesAreas
