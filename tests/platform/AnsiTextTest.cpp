/*
 * Checks the conversion between code page 1252 bytes and QString in both directions, and the
 * splitting of raw bytes into lines. The tests call the platform functions directly and share no
 * state.
 */
#include <gtest/gtest.h>

#include "platform/AnsiText.h"

namespace {

TEST(AnsiText, DecodesCodePage1252) {
    // 0x81 has no character in code page 1252; it must come back as U+0081 rather than be dropped,
    // or the round trip of all 256 bytes would fail.
    const struct {
        unsigned char byte;
        char16_t expected;
    } cases[] = {{'A', u'A'}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x92, 0x2019}, {0x9F, 0x0178},
                 {0xA0, 0x00A0}, {0xB0, 0x00B0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x00, 0x0000}};
    for (const auto& c : cases) {
        const QString s = platform::fromAnsi(QByteArray(1, char(c.byte)));
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].unicode(), c.expected) << "byte " << int(c.byte);
    }
}

TEST(AnsiText, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    EXPECT_EQ(platform::toAnsi(platform::fromAnsi(all)), all);
}

TEST(AnsiText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // The expected literal is split before "c" because a hex escape takes every hex digit after
    // it, so "\x80c" would be read as one escape.
    EXPECT_EQ(platform::toAnsi(QString::fromUtf8("a\u03A9b\u20ACc")), QByteArray("a?b\x80" "c"));
}

TEST(AnsiText, SplitsLinesAtEveryKindOfLineEnd) {
    // A line end closes a line without opening another: "a\r\nb\r\n" is two lines, empty input is
    // none, and a lone "\r\n" is one empty line.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"empty", "", {}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"no end on last line", "a\r\nb", {"a", "b"}},
        {"blank lines count", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        {"lf only", "a\nb\n", {"a", "b"}},
        {"cr only", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"only an end", "\r\n", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::splitAnsiLines(c.bytes), c.lines) << c.name;
}

}  // namespace
