#pragma once
#include <QString>
#include <cstdint>
#include <span>

// The one reader of the hex value of a region line ("KEY", TAB, two hex digits per byte), shared
// by the configuration file loader and the report loader, which differ only in their target and
// in whether a line without a value is reported.
namespace ImageHexLine {

enum class MissingValue { Report, Ignore };

// Stores the hex pairs after the line's first TAB into target from index start. Pair k goes to
// start + k, however long the value is: a longer value runs on into the following bytes. A pair
// is read up to its first character that is not a hex digit (either case), so "5X" gives 5 and
// "X5" gives 0. Problems are shown in message boxes and end only this line:
//   no TAB, or nothing after it: "Bad data line: " + line (unless missing is Ignore);
//   an odd number of digits: "Bad data line: " + line + " (odd number of chars)", then the whole
//   pairs are stored and the last digit is dropped;
//   an index outside target: "ReadData Error :" + line + " , Addr: " + start, the bytes stored
//   before it stay.
// A line shows one box whatever is wrong with it: one of an odd number of digits that also runs
// past the target shows the first message alone.
void StoreHexLine(const QString& line, int start, std::span<std::uint8_t> target, MissingValue missing);

// Whether the value after the line's first TAB begins with `count` whole bytes: 2 x count hex
// digits (either case). Whatever follows them does not matter here.
bool CarriesBytes(const QString& line, int count);

}  // namespace ImageHexLine
