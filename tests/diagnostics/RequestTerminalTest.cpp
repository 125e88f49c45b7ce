// The request terminal's texts: bytes in hexadecimal, binary and as characters, what an entry
// box's text stands for, the log lines and the log's limit.
#include <gtest/gtest.h>

#include "app/pages/monitor/RequestTerminal.h"

namespace {

using namespace RequestTerminal;

TEST(RequestTerminal, ABytesThreeForms) {
    const struct {
        std::uint8_t b;
        const char* hex;
        const char* binary;
        QString ascii;
    } cases[] = {
        {0, "00", "00000000", QStringLiteral("NUL")},
        {1, "01", "00000001", QStringLiteral("SOH")},
        {9, "09", "00001001", QStringLiteral("HT")},
        {13, "0D", "00001101", QStringLiteral("CR")},
        {31, "1F", "00011111", QStringLiteral("US")},
        {32, "20", "00100000", QStringLiteral(" ")},
        {65, "41", "01000001", QStringLiteral("A")},
        {127, "7F", "01111111", QStringLiteral("DEL")},
        {0x80, "80", "10000000", QStringLiteral(u"€")},  // code page 1252
        {0xE9, "E9", "11101001", QStringLiteral(u"é")},
        {0xFF, "FF", "11111111", QStringLiteral(u"ÿ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        EXPECT_EQ(tohex(c.b), QLatin1String(c.hex));
        EXPECT_EQ(tobinary(c.b), QLatin1String(c.binary));
        EXPECT_EQ(toascii(c.b), c.ascii);
    }
}

// An entry is one byte in hex digits; anything else is no byte at all, never 00 for "ZZ", the
// low byte of a longer number or the digits before a letter.
TEST(RequestTerminal, AnEntryIsOneHexByteOrNone) {
    const struct {
        const char* text;
        int value;  // -1: no byte
    } cases[] = {
        {"01", 1},    {"a0", 0xA0}, {"7F", 0x7F},  {" 5", 5},     {"FF", 0xFF},  {"", -1},
        {"ZZ", -1},   {"1FF", -1},  {"FFFF", -1},  {"G1", -1},    {"2G", -1},    {"123456", -1},
    };
    for (const auto& c : cases) {
        const auto byte = EntryByte(QLatin1String(c.text), 2);
        EXPECT_EQ(byte ? int(*byte) : -1, c.value) << c.text;
    }
    EXPECT_TRUE(NumberEntry::Read(QStringLiteral("ZZ"), EntryRule(2)).refusal.startsWith(QStringLiteral("Data L:")));
    EXPECT_FALSE(EntryTooLong(QStringLiteral("123456")));
    EXPECT_TRUE(EntryTooLong(QStringLiteral("1234567")));
}

TEST(RequestTerminal, LogLinesShowBothFormsJoinedByDots) {
    const FiveBytes start{1, 0, 0, 0, 0};
    EXPECT_EQ(RequestLine(QStringLiteral("09:15:00"), start),
              QStringLiteral("Tx (09:15:00) = 01.00.00.00.00    SOH.NUL.NUL.NUL.NUL\r\n"));
    EXPECT_EQ(ReplyLine(QStringLiteral("09:15:01"), FiveBytes{0x0B, 0x00, 'V', '2', '0'}),
              QStringLiteral("Rx (09:15:01) = 0B.00.56.32.30    VT.NUL.V.2.0\r\n\r\n"));
    EXPECT_EQ(FailureLine(QStringLiteral("09:15:02")), QStringLiteral("Rx (09:15:02) = FAIL - TIMEOUT!\r\n\r\n"));
}

TEST(RequestTerminal, TheLogKeepsItsLastFiveThousandCharacters) {
    const QString line = QStringLiteral("0123456789");
    EXPECT_EQ(AppendCut(QString(4990, 'a'), line).size(), 5000);
    EXPECT_EQ(AppendCut(QString(4990, 'a'), line), QString(4990, 'a') + line) << "exactly at the limit: kept whole";
    const QString cut = AppendCut(QString(4995, 'a'), line);
    EXPECT_EQ(cut.size(), 5000);
    EXPECT_EQ(cut, QString(4990, 'a') + line) << "the oldest characters go";
    EXPECT_EQ(AppendCut(QString(7000, 'b'), line).right(10), line);
    EXPECT_EQ(AppendCut(QString(7000, 'b'), line).size(), 5000);
    EXPECT_EQ(AppendCut(QString(), line), line);
}

}  // namespace
