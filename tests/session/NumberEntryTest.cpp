// The number-entry rule every number and hex box of the program reads its text by.
#include <gtest/gtest.h>

#include "app/common/NumberEntry.h"

namespace {

using NumberEntry::Read;

// One text together with the number it must be read as.
struct Accepted {
    const char* text;
    double value;
};

// One rule tried against both lists; name labels its failures in the output.
struct Case {
    const char* name;
    NumberEntry::Rule rule;
    std::vector<Accepted> accepted;
    std::vector<const char*> refused;
};

// Each row puts texts at the edge of its range next to texts just beyond it: 65535 is taken and
// 65536 refused, -9999.99 is taken and -9999.991 refused. Other refusals are numbers only in
// another notation, such as "1e3" and "0x10". In the hex row "100" is refused because its digits
// mean 256, one above the limit of 255.
std::vector<Case> cases() {
    return {
        {"whole", NumberEntry::WholeRule(QStringLiteral("Clockwise Offset"), 0, 65535),
         {{"0", 0}, {"65535", 65535}, {" 42 ", 42}, {"+7", 7}, {"007", 7}},
         {"", "  ", "abc", "12abc", "-1", "65536", "99999", "1.5", "1e3", "0x10", "10^23", "1 2",
          "999999999999999999999999", "1,000"}},
        {"signed whole", NumberEntry::WholeRule(QStringLiteral("Offset"), -100, 100),
         {{"-100", -100}, {"100", 100}, {"-0", 0}},
         {"-101", "101", "--1", "-", "+"}},
        {"decimal", NumberEntry::DecimalRule(QStringLiteral("Current Position"), -9999.99, 9999.99),
         {{"-9999.99", -9999.99}, {"9999.99", 9999.99}, {".5", 0.5}, {"3.", 3}, {"7", 7}},
         {"abc", "", "-9999.991", "10000", "1.2.3", "1,2.3", "2e3", "1e400", "12.5 turns", ".", "12,5", "2,500"}},
        {"hex byte", NumberEntry::HexRule(QStringLiteral("Password byte"), 0, 255),
         {{"00", 0}, {"FF", 255}, {"a5", 165}, {" 7 ", 7}},
         {"ZZ", "", "100", "-1", "0x1F", "G0", "1F F", "FFFFFFFFFF"}},
    };
}

// A text passes only if the whole of it, apart from blanks around it, is a number of the rule's
// kind and in its range. The checks are EXPECTs, so one wrong text does not hide the results of
// those after it.
TEST(NumberEntryTest, AcceptsOnlyWholeTextsOfTheKindWithinTheRange) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        for (const Accepted& a : c.accepted) {
            // A Reading converts to bool: true with the number in value, or false with the message
            // in refusal.
            const NumberEntry::Reading r = Read(QString::fromLatin1(a.text), c.rule);
            EXPECT_TRUE(r) << a.text << ": " << r.refusal.toStdString();
            EXPECT_DOUBLE_EQ(r.value, a.value) << a.text;
        }
        for (const char* text : c.refused) {
            const NumberEntry::Reading r = Read(QString::fromLatin1(text), c.rule);
            EXPECT_FALSE(r) << '"' << text << "\" was taken as " << r.value;
            // The message names the box, quotes the text as typed and gives the range.
            EXPECT_TRUE(r.refusal.startsWith(c.rule.box + QStringLiteral(": \"") + QString::fromLatin1(text).trimmed() + u'"'))
                << r.refusal.toStdString();
            // The range is compared with RangeText for the same rule, so the message and RangeText
            // must word it alike.
            EXPECT_TRUE(r.refusal.contains(NumberEntry::RangeText(c.rule))) << r.refusal.toStdString();
        }
    }
}

// The limits are written the way each kind of box takes them: whole numbers plain, decimals with
// two places (2.5 becomes 2.50) and hex with two digits (0 becomes 00, 255 becomes FF). The last
// check sets such a range inside a full message.
TEST(NumberEntryTest, RangeTextsReadAsTheBoxIsFilled) {
    EXPECT_EQ(NumberEntry::RangeText(NumberEntry::WholeRule(QStringLiteral("a"), 0, 65535)),
              QStringLiteral("from 0 to 65535"));
    EXPECT_EQ(NumberEntry::RangeText(NumberEntry::DecimalRule(QStringLiteral("a"), 2.5, 9999.99)),
              QStringLiteral("from 2.50 to 9999.99"));
    EXPECT_EQ(NumberEntry::RangeText(NumberEntry::HexRule(QStringLiteral("a"), 0, 255)),
              QStringLiteral("from 00 to FF (hexadecimal)"));
    EXPECT_EQ(Read(QStringLiteral("abc"), NumberEntry::WholeRule(QStringLiteral("Address"), 0, 127)).refusal,
              QStringLiteral("Address: \"abc\" is not valid - enter a whole number from 0 to 127."));
}

// A comma is a decimal point to some and a thousands separator to others: "2,500" once became a
// span of 2.5 turns. Every kind of box refuses it and says which form it takes; the message
// quotes what was typed, without the blanks around it that the rule ignores (a box that shows
// " 24" and gets "0" typed after it quotes "240", not " 240").
TEST(NumberEntryTest, ACommaIsRefusedWithTheFormTheBoxTakes) {
    // The first four texts hold a comma, and their messages end with the advice about it; just the
    // decimal boxes add the example with a point. The last two hold none and get the plain
    // message: 300 is above 240, and F1 is 241, one above F0.
    const struct {
        const char* text;
        NumberEntry::Rule rule;
        const char* refusal;
    } cases[] = {
        {"2,500", NumberEntry::DecimalRule(QStringLiteral("Number of Turns"), 2.5, 9999.99),
         "Number of Turns: \"2,500\" is not valid - enter a number from 2.50 to 9999.99, without a comma (use a "
         "point for decimals: 2.5)."},
        {"12,5", NumberEntry::DecimalRule(QStringLiteral("Current Position"), -9999.99, 9999.99),
         "Current Position: \"12,5\" is not valid - enter a number from -9999.99 to 9999.99, without a comma (use "
         "a point for decimals: 2.5)."},
        {"1,000", NumberEntry::WholeRule(QStringLiteral("Clockwise Offset"), 0, 65535),
         "Clockwise Offset: \"1,000\" is not valid - enter a whole number from 0 to 65535, without a comma."},
        {"F,F", NumberEntry::HexRule(QStringLiteral("Fill Value"), 0, 255),
         "Fill Value: \"F,F\" is not valid - enter a number from 00 to FF (hexadecimal), without a comma."},
        {" 300", NumberEntry::WholeRule(QStringLiteral("Address"), 0, 240),
         "Address: \"300\" is not valid - enter a whole number from 0 to 240."},
        {"  F1 ", NumberEntry::HexRule(QStringLiteral("Address (hex)"), 0, 240),
         "Address (hex): \"F1\" is not valid - enter a number from 00 to F0 (hexadecimal)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberEntry::Reading r = Read(QString::fromLatin1(c.text), c.rule);
        EXPECT_FALSE(r);
        // The whole message is compared, so a change to its wording in the program must be made
        // here too.
        EXPECT_EQ(r.refusal, QString::fromLatin1(c.refusal));
    }
}

}  // namespace
