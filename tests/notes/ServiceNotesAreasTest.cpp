// The bytes each service-notes area is written with: where they start, the terminator each area
// takes, what a text that fills or overfills its area becomes, and characters outside ASCII in
// code page 1252.
#include <gtest/gtest.h>

#include "app/pages/monitor/ServiceNotesAreas.h"

namespace {

using namespace ServiceNotesAreas;

// The explicit length matters: QByteArray("") would be empty, while this array holds one zero byte
// that can be appended and compared.
QByteArray nul() { return QByteArray(1, '\0'); }
// The letters repeat after 26 (byte 26 is 'A' again), so neighbouring bytes differ and a text cut
// or shifted by one place shows in the comparison.
QByteArray letterBytes(int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i) out += char('A' + i % 26);
    return out;
}
QString text(const QByteArray& ascii) { return QString::fromLatin1(ascii); }

struct Case {
    const char* name;
    AreaWrite write;
    int start;
    QByteArray bytes;
};

// Compares as spaced hex so that a failure prints NULs and bytes above 0x7F readably; the trace
// names the table row, since the rows of a table share these two checks.
void expectBytes(const Case& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.write.start, c.start);
    EXPECT_EQ(bytesOf(c.write).toHex(' '), c.bytes.toHex(' '));
}

// Area i starts at 12 + 16 * i, so code 3 starts at 60. Code 7 starts at 124 and ends at 139,
// right before the user notes at 140. The NUL is added only while there is room for it: 15
// characters leave one byte, 16 leave none.
TEST(ServiceNotesAreas, IdCodesEndWithANulWithinTheirSixteenBytes) {
    const Case cases[] = {
        {"one character", idCodeWrite(0, QStringLiteral("7")), 12, QByteArray("7") + nul()},
        {"fifteen characters: the NUL is the area's last byte", idCodeWrite(3, text(letterBytes(15))), 60,
         letterBytes(15) + nul()},
        {"sixteen characters: no NUL", idCodeWrite(7, text(letterBytes(16))), 124, letterBytes(16)},
        {"the stored form of a fetched code (16 bytes and a dot) is cut to the area",
         idCodeWrite(1, QStringLiteral("ABC..............")), 28, QByteArray("ABC") + QByteArray(13, '.')},
        {"empty: the NUL alone, which the writer refuses", idCodeWrite(2, QString()), 44, nul()},
        {"code page 1252", idCodeWrite(5, QStringLiteral(u"Größe €5")), 92,
         QByteArray("Gr\xF6\xDF" "e \x80" "5") + nul()},
    };
    for (const Case& c : cases) expectBytes(c);
}

TEST(ServiceNotesAreas, UserNotesEndWithTheEndMark) {
    const QByteArray end(1, '\xFF');
    const auto notes = [](const QString& t) { return userNotesWrite(t).value_or(AreaWrite{-1, QString()}); };
    const Case cases[] = {
        {"short", notes(QStringLiteral("Valve 7")), 140, QByteArray("Valve 7") + end},
        {"47 characters fill the 48 bytes, 140 to 187", notes(text(letterBytes(47))), 140, letterBytes(47) + end},
        {"a line break is CR LF", notes(QStringLiteral("Seal\r\nok")), 140, QByteArray("Seal\r\nok") + end},
        {"empty: the end mark alone", notes(QString()), 140, end},
        {"code page 1252", notes(QStringLiteral(u"Prüfung ‰")), 140, QByteArray("Pr\xFC" "fung \x89") + end},
    };
    for (const Case& c : cases) expectBytes(c);
}

TEST(ServiceNotesAreas, UserNotesLongerThanTheLimitAreNotWritten) {
    // 47 characters and the end mark fill the 48 bytes, so 48 is the first length refused. Unlike
    // the other two areas, this one never drops its terminator or cuts the text to make it fit.
    for (int length : {48, 49, 200}) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(userNotesWrite(text(letterBytes(length))).has_value());
    }
}

// The area runs from 188 to 253. With 65 characters the NUL lands on 188 + 65 = 253; from 66
// characters on, the text takes every byte.
TEST(ServiceNotesAreas, ManufacturingDataEndsWithANulWithinItsSixtySixBytes) {
    const Case cases[] = {
        {"short", manufacturingWrite(QStringLiteral("SN 4411")), 188, QByteArray("SN 4411") + nul()},
        {"65 characters (the box's most): the NUL is byte 253", manufacturingWrite(text(letterBytes(65))), 188,
         letterBytes(65) + nul()},
        {"66 characters: no NUL", manufacturingWrite(text(letterBytes(66))), 188, letterBytes(66)},
        {"67 characters are cut to the area", manufacturingWrite(text(letterBytes(67))), 188, letterBytes(66)},
        {"code page 1252", manufacturingWrite(QStringLiteral(u"Øre")), 188, QByteArray("\xD8re") + nul()},
    };
    for (const Case& c : cases) expectBytes(c);
}

// A typed text may hold the characters a read shows back, blank to "~", and no other.
TEST(ServiceNotesAreas, OnlyPrintableAsciiIsTyped) {
    QString printable;
    for (char16_t c = 0x20; c <= 0x7E; ++c) printable += QChar(c);
    EXPECT_EQ(UnshownCharacterRefusal(QStringLiteral("User Notes"), printable), QString());
    // 0x1F and 0x7F lie just outside the accepted range. U+20AC and U+00FF have bytes in code page
    // 1252 but are refused all the same; U+00FF would become 0xFF, the byte that ends the user
    // notes. The valid "ok" in front means that checking the first character is not enough.
    for (char16_t c : {char16_t(0x00), char16_t(0x1F), char16_t(0x7F), char16_t(0x80), char16_t(0xA0), char16_t(0xFF), char16_t(0x20AC)}) {
        const QString refusal = UnshownCharacterRefusal(QStringLiteral("User Notes"), QStringLiteral("ok") + QChar(c));
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("User Notes may hold only"))) << int(c);
    }
}

// Every ID code's write stays inside its own 16 bytes, whatever the text's length.
TEST(ServiceNotesAreas, NoIdCodeReachesTheNextArea) {
    for (int i = 0; i < kIdCodeCount; ++i) {
        for (int length : {0, 1, 15, 16, 17, 40}) {
            const AreaWrite w = idCodeWrite(i, text(letterBytes(length)));
            EXPECT_EQ(w.start, 12 + 16 * i);
            // The right side is the start of the next area, so equality is allowed: 15 characters
            // with their NUL, or 16 and more without one, end exactly there.
            EXPECT_LE(w.start + bytesOf(w).size(), 12 + 16 * (i + 1)) << i << " " << length;
        }
    }
}

}  // namespace
