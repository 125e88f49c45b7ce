#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// The small helpers that the whole program calls: the timed wait, the on-line gate, hex and bit helpers. They keep no state; the gate and the trip-on mapping read
// GlobalsAndDefs. The time texts are in TimeTexts.h.
namespace UtilityFuncs {

// --- Timing and gate (UtilityFuncs.cpp) ---

// Waits at least ms milliseconds. With noEvents false, pending events (replies, timers, clicks)
// run during the wait, at least once; with noEvents true the thread sleeps and nothing runs.
// ms <= 0 returns at once without running any event.
void WaitMs(std::int32_t ms, bool noEvents = false);

// True when a connection is chosen (ConnectMode not 0). Otherwise tells the user that the
// program is in off-line edit mode and returns false.
bool CheckOnline();


// The index into Relays::TriggerTexts for a relay trip-on setting code: later main software
// generations (2 to 4) list three codes at other places in the text table.
std::int16_t RemapTripOnIndex(std::int16_t index);

// --- Text and byte helpers (HexText.cpp) ---

QString FormatHexByte(std::uint8_t b);  // two upper-case digits: 5 -> "05", 171 -> "AB"
QString ByteToBinary(std::uint8_t b);   // eight digits, bit 7 first: 5 -> "00000101"

// One character (code page 1252) per pair of hex digits. A pair is read up to its first
// character that is not a hex digit ("4X" gives 4, "XX" gives 0); an odd last digit stands alone.
QString HexToChars(const QString& hex);
// The value of one hex digit (either case), or -1 for any other character.
int HexDigitValue(QChar c);

// The number a text begins with, read as far as it goes ("12.5 mm" gives 12.5, "2e3" 2000),
// after leading blanks; a text that does not begin with a number counts as 0. Always "." for
// the decimal point, whatever the locale. A number beyond the range of a double comes back
// infinite (with its sign), so a caller can refuse it.
double LeadingNumber(const QString& text);

// A raw request frame: "HHC02", the bytes given by the hex digits, and the additive checksum
// (sum of all bytes before it, modulo 256). Ten digits give the usual 11-byte request.
QByteArray BuildHexCommand(const QString& hex);

// A copy in which every character outside the printable range 32..126 is ".".
QString Printable(const QString& text);

// --- Range, byte split and bit helpers (BitHelpers.cpp) ---
// A bit number outside 0..31 addresses no bit: setting or clearing it changes nothing and
// testing it gives false. The byte helpers only see bits 0..7.

bool InRange(std::int32_t value, std::int32_t high, std::int32_t low);  // low <= value <= high

// Bits 8..15 of v. A negative v is read as a 16-bit two's-complement number (-1 gives 255).
std::uint8_t HiByte(std::int32_t v);
std::uint8_t LoByte(std::int32_t v);  // bits 0..7 of v

void SetByteBit(std::uint8_t& b, std::int16_t n);
void ClearByteBit(std::uint8_t& b, std::int16_t n);
bool TestByteBit(std::uint8_t b, std::int16_t n);

void SetLongBit(std::int32_t& v, std::int16_t n);
void ClearLongBit(std::int32_t& v, std::int16_t n);  // clears bit n only
void AssignLongBit(std::int32_t& v, std::int16_t n, bool set);
bool TestLongBit(std::int32_t v, std::int16_t n);
bool TestBitValue(std::int32_t v, std::int32_t n);

// The option-card pages' family: returns the changed value instead of updating the argument.
std::uint8_t SetBit(std::uint8_t b, std::int16_t n);
std::uint8_t ClearBit(std::uint8_t b, std::int16_t n);
bool IsByteBitSet(std::uint8_t b, std::int16_t n);
// v is widened with its sign, so for a negative v every bit from 15 upward is set.
bool IsBitSet(std::int16_t v, std::int16_t n);

// The empty handler that several pages call where nothing is to be done.
void DoNothing();

}  // namespace UtilityFuncs
