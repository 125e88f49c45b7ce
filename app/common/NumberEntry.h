#pragma once
#include <QString>
#include <cstdint>
#include <optional>

// The one rule for every box a user types a number or a hex byte into: the text is read whole
// (blanks around it allowed) and must be a number of the box's kind within the box's range.
// Anything else is refused with a message that names the box and its range, so the caller can
// show it before it asks any question or sends any byte, and leave the user's text in the box
// to be corrected. Nothing is ever read as 0, cut to fewer bits or taken up to the first
// character that is no digit. A comma is refused in every box: "2,500" may mean two and a half
// or two thousand five hundred, and reading either would be a guess.
namespace NumberEntry {

enum class Kind {
    Whole,    // optional sign and decimal digits: "-12", "300"
    Decimal,  // optional sign, digits with at most one "." as the decimal point: "12.5", ".5", "3."
    Hex,      // hexadecimal digits only, either case, no prefix: "7f", "FF"
};

struct Rule {
    QString box;     // what the user knows the box as: "Clockwise Offset"
    double low = 0;  // the range, both ends included
    double high = 0;
    Kind kind = Kind::Whole;
    int decimals = 2;  // Decimal: the places the range is written with in the message
    QString unit;      // a unit the box shows after its number ("ms"), which may stay typed after it
};

// A whole number between low and high, a decimal one, and a hex number (high 255 for one byte).
Rule WholeRule(const QString& box, std::int64_t low, std::int64_t high, const QString& unit = QString());
Rule DecimalRule(const QString& box, double low, double high, int decimals = 2);
Rule HexRule(const QString& box, std::int64_t low, std::int64_t high);

struct Reading {
    double value = 0;  // the number when accepted
    QString refusal;   // the message when refused; empty when accepted
    explicit operator bool() const { return refusal.isEmpty(); }
    // The value as a whole number (for Whole and Hex rules it is one already).
    std::int64_t whole() const { return static_cast<std::int64_t>(value); }
};

Reading Read(const QString& text, const Rule& rule);

// True when the text is a number of the rule's kind that lies outside its range (as opposed
// to a text that is no number at all): boxes that check while the user types beep for it.
bool OutOfRange(const QString& text, const Rule& rule);

// "from 0 to 255", "from 00 to FF (hexadecimal)", "from -9999.99 to 9999.99".
QString RangeText(const Rule& rule);

// The refusal of a text for a box: names the box, quotes the text (without the blanks around
// it, which the rule ignores) and gives the range:
// Clockwise Offset: "99999" is not valid - enter a whole number from 0 to 65535.
// A text with a comma is told the form it needs:
// Number of Turns: "2,500" is not valid - enter a number from 2.50 to 9999.99, without a comma
// (use a point for decimals: 2.5).
QString RefusalText(const QString& text, const Rule& rule);

}  // namespace NumberEntry
