#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "app/common/NumberEntry.h"

// The request terminal's texts: a byte shown in hexadecimal, binary and as a character, the
// entry boxes' rule, and the lines of its log.
namespace RequestTerminal {

using FiveBytes = std::array<std::uint8_t, 5>;  // function, address, data L, data M, data H

inline constexpr int kHistoryLimit = 5000;  // characters the log keeps after a reply or failure line
inline constexpr int kLongestEntry = 6;     // an entry box holding more is emptied

QString tohex(std::uint8_t b);     // "01", "7F"
QString tobinary(std::uint8_t b);  // eight digits, bit 7 first
// The ASCII control-code names for 0 to 31 ("NUL" ... "US"), "DEL" for 127, otherwise the
// character of that code in code page 1252.
QString toascii(std::uint8_t b);

// The rule of the entry box of a column (0 function .. 4 data H): one byte in hex digits,
// 00 to FF, named by the column's caption.
NumberEntry::Rule EntryRule(int column);
// The byte an entry box's text stands for; nothing for a text that is no such byte.
std::optional<std::uint8_t> EntryByte(const QString& text, int column);
// True when the box holds more characters than an entry may have (the box is then emptied).
bool EntryTooLong(const QString& text);

// The log's lines, each with the time of day in front ("Tx (12:00:05) = 01.00.00.00.00    SOH...").
// The request line ends with one CR LF, the reply and failure lines with two.
QString RequestLine(const QString& time, const FiveBytes& bytes);
QString ReplyLine(const QString& time, const FiveBytes& bytes);
QString FailureLine(const QString& time);

// The log after a reply or failure line: old text and line, cut to the last `limit` characters.
QString AppendCut(const QString& log, const QString& line, int limit = kHistoryLimit);

}  // namespace RequestTerminal
