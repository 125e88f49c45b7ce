// Loading the language file into the text table, and every way it can fail.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include "app/common/Language.h"
#include "app/common/Relays.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {
// Has no line end of its own: tests add CRLF, a bare LF or a stray blank behind it.
const QByteArray kHeader = "#ZR-Kestrix LABELS DEFINITION FILE english.txt";

// Each line ends in CRLF, and its number tells which slot it should land in. Another firstNumber
// tells a second load's texts from the first's: textLines(2, 100) gives "Text 100" and "Text 101".
QByteArray textLines(int count, int firstNumber = 0) {
    QByteArray out;
    for (int i = 0; i < count; ++i) out += "Text " + QByteArray::number(firstNumber + i) + "\r\n";
    return out;
}

// An empty fileOnDisk means that no file is written at all, while a set name with empty contents
// gives a file of zero bytes.
struct FailureCase {
    const char* name;
    QString fileOnDisk;
    QByteArray contents;
    // The message, with {path} standing for the full path of english.txt.
    QString message;
};

// Each case is a load that stops at or before the header, so none of its text lines may reach the
// table.
class LanguageFileFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LanguageFileFailure, ShowsItsMessageAndLeavesTheTableAlone) {
    const FailureCase& c = GetParam();
    TempEnvironment env;
    MsgBoxRecorder boxes;
    if (!c.fileOnDisk.isEmpty()) env.writeFile(c.fileOnDisk, c.contents);
    // Marks to look for after the load. Slot 0 is where the first text would go, so a load that
    // carried on past a bad header would overwrite it; slot 5 would show a table that had been
    // cleared.
    language::LangText[0] = QStringLiteral("kept");
    language::LangText[5] = QStringLiteral("kept too");

    language::LoadLanguageFile(QStringLiteral("english.txt"));

    // Must stop the test on failure, because the lines below index the first message.
    ASSERT_EQ(boxes.messages.size(), 1u);
    QString expected = c.message;
    // The folder exists only once the test runs, after the cases were built, so the path is filled
    // in here.
    expected.replace(QStringLiteral("{path}"), env.filePath(QStringLiteral("english.txt")));
    EXPECT_EQ(boxes.messages[0].text, expected);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("ZR-Kestrix"));
    EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(language::LangText[0], QStringLiteral("kept"));
    EXPECT_EQ(language::LangText[5], QStringLiteral("kept too"));
}

// Excerpts stop at 60 characters and then get three dots: 5000 letters A show as 60, and "FILE "
// with 300 tabs shows as those 5 characters and 55 dots. Each byte that is not printable ASCII
// becomes one dot, 0x7f and 0xff included. The name must match to the end of the line, so even one
// trailing blank is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFileFailure,
    ::testing::Values(
        FailureCase{"Missing", QString(), QByteArray(), "Error 239487 - language file: {path} not found"},
        FailureCase{"NameSpelledWithCapital", "English.txt", kHeader + "\r\nText\r\n",
                    "Error 239487 - language file: {path} not found"},
        FailureCase{"WrongHeader", "english.txt", "#ZR-Kestrix LABELS DEFINITION LIST english.txt\r\nText\r\n",
                    "Error 2190862 - language file: {path} line 1 does not have correct header, "
                    "expected:#ZR-Kestrix LABELS DEFINITION FILE  , contains:"
                    "#ZR-Kestrix LABELS DEFINITION LIST english.txt"},
        // A foreign or damaged file: its first line shown as a short printable excerpt only.
        FailureCase{"BinaryHeader", "english.txt", QByteArray("\x01\x02PK\x03\x04\x1b[2J\x7f\xff\r\nText\r\n"),
                    "Error 2190862 - language file: {path} line 1 does not have correct header, "
                    "expected:#ZR-Kestrix LABELS DEFINITION FILE  , contains:..PK...[2J.."},
        FailureCase{"EndlessHeader", "english.txt", QByteArray(5000, 'A') + "\r\nText\r\n",
                    "Error 2190862 - language file: {path} line 1 does not have correct header, "
                    "expected:#ZR-Kestrix LABELS DEFINITION FILE  , contains:" + QString(60, QLatin1Char('A')) + "..."},
        FailureCase{"WrongName", "english.txt", "#ZR-Kestrix LABELS DEFINITION FILE german.txt\r\nText\r\n",
                    "Error 7512525 - language file: {path} line 1 header does not have matching filename, "
                    "expected:english.txtcontains:FILE german.txt"},
        FailureCase{"EndlessName", "english.txt", "#ZR-Kestrix LABELS DEFINITION FILE " + QByteArray(300, '\t') + "\r\nText\r\n",
                    "Error 7512525 - language file: {path} line 1 header does not have matching filename, "
                    "expected:english.txtcontains:FILE " + QString(55, QLatin1Char('.')) + "..."},
        FailureCase{"TrailingBlankAfterName", "english.txt", kHeader + " \r\nText\r\n",
                    "Error 7512525 - language file: {path} line 1 header does not have matching filename, "
                    "expected:english.txtcontains:FILE english.txt "},
        FailureCase{"NoHeaderAtAll", "english.txt", QByteArray(), "Error 90870912 - unable to load language file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Comment lines use up no slot but blank lines do: the seven lines after the header give four
// texts, in slots 0 to 3, with slot 1 empty. A lone "#" is a comment too.
TEST(LanguageFile, TextLinesFillTheTableInOrderSkippingComments) {
    TempEnvironment env;
    MsgBoxRecorder boxes;
    // Blank lines are texts of their own; a line is stored whole, blanks included.
    env.writeFile("english.txt", kHeader + "\r\n# a comment\r\nFirst\r\n\r\n  Third with blanks  \r\n"
                                           "#another\r\n#\r\nFourth\r\n");
    // The slot just behind the last text, which shows that the load stops writing there.
    language::LangText[4] = QStringLiteral("untouched");

    language::LoadLanguageFile(QStringLiteral("english.txt"));

    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(language::LangText[0], QStringLiteral("First"));
    EXPECT_EQ(language::LangText[1], QString());
    EXPECT_EQ(language::LangText[2], QStringLiteral("  Third with blanks  "));
    EXPECT_EQ(language::LangText[3], QStringLiteral("Fourth"));
    EXPECT_EQ(language::LangText[4], QStringLiteral("untouched"));
}

// Here an underscore stands where the usual header has a blank.
TEST(LanguageFile, AnyCharacterBetweenMarkerAndNameIsAccepted) {
    TempEnvironment env;
    MsgBoxRecorder boxes;
    env.writeFile("english.txt", "#ZR-Kestrix LABELS DEFINITION FILE_english.txt\r\nOnly\r\n");
    language::LoadLanguageFile(QStringLiteral("english.txt"));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(language::LangText[0], QStringLiteral("Only"));
}

// The lines run from "Text 0" to "Text 1001", and the last finds no slot. Unlike a header failure,
// this error comes after the table was filled, and the texts already stored stay.
TEST(LanguageFile, TakesAtMost1001TextsAndReportsTheNext) {
    TempEnvironment env;
    MsgBoxRecorder boxes;
    env.writeFile("english.txt", kHeader + "\r\n" + textLines(1002));

    language::LoadLanguageFile(QStringLiteral("english.txt"));

    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Error 90870912 - unable to load language file")});
    EXPECT_EQ(language::LangText[0], QStringLiteral("Text 0"));
    EXPECT_EQ(language::LangText[1000], QStringLiteral("Text 1000"));
}

// The comment behind the last text needs no slot, so a full table alone is no error; only a
// further text is.
TEST(LanguageFile, ExactlyFullTableLoadsWithoutComplaint) {
    TempEnvironment env;
    MsgBoxRecorder boxes;
    env.writeFile("english.txt", kHeader + "\r\n" + textLines(1001) + "# trailing comment\r\n");
    language::LoadLanguageFile(QStringLiteral("english.txt"));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(language::LangText[1000], QStringLiteral("Text 1000"));
}

TEST(LanguageFile, ReadsCodePage1252AndLinuxLineEnds) {
    TempEnvironment env;
    MsgBoxRecorder boxes;
    // In code page 1252 0x80 is the euro sign and 0xB0 the degree sign. The literal is split
    // before the C, which would otherwise be read as another hex digit of the escape. The last
    // line has no line end and must still be stored.
    env.writeFile("english.txt", kHeader + "\nTorque \x80 \xB0" "C\n\nLast");
    language::LoadLanguageFile(QStringLiteral("english.txt"));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(language::LangText[0], QString::fromUtf8("Torque € °C"));
    EXPECT_EQ(language::LangText[1], QString());
    EXPECT_EQ(language::LangText[2], QStringLiteral("Last"));
}

// The first load fills slots 0 to 4 and the second only 0 and 1, so slot 4 keeps its old text: a
// shorter file does not clear the rest.
TEST(LanguageFile, ASecondLoadOverwritesOnlyAsFarAsItReaches) {
    TempEnvironment env;
    MsgBoxRecorder boxes;
    env.writeFile("english.txt", kHeader + "\r\n" + textLines(5));
    language::LoadLanguageFile(QStringLiteral("english.txt"));
    env.writeFile("english.txt", kHeader + "\r\n" + textLines(2, 100));
    language::LoadLanguageFile(QStringLiteral("english.txt"));
    EXPECT_EQ(language::LangText[1], QStringLiteral("Text 101"));
    EXPECT_EQ(language::LangText[4], QStringLiteral("Text 4"));
}

TEST(LanguageFile, UnreadableFileIsReported) {
    TempEnvironment env;
    MsgBoxRecorder boxes;
    const QString path = env.writeFile("english.txt", kHeader + "\r\nText\r\n");
    QFile::setPermissions(path, QFileDevice::Permissions());
    // Root can read a file without any permission bits, and then there is no failure to test.
    if (QFile(path).open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with rights that read any file";
    language::LoadLanguageFile(QStringLiteral("english.txt"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error 90870912 - unable to load language file")});
}

// Seeded random bytes as the language file, some behind a good header: at most one message,
// which names the file and holds nothing of the file but a short printable excerpt.
class LanguageFileRandom : public ::testing::Test {
protected:
    void SetUp() override { language::reset(); }
    // Runs even when an assertion ends the test early, so texts made of random bytes do not stay
    // in the shared table for later tests.
    void TearDown() override { language::reset(); }
};

TEST_F(LanguageFileRandom, GivesAtMostOneShortPrintableMessage) {
    TempEnvironment env;
    MsgBoxRecorder boxes;
    // The fixed seed gives the same bytes on every run, so the traced n is enough to find a
    // failing input again.
    QRandomGenerator random(2190862);
    const QString path = env.filePath(QStringLiteral("english.txt"));
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        // The length may be 0, which gives an empty file. The bytes start uninitialized because
        // the next line sets each one.
        QByteArray bytes(int(random.bounded(0, 8000)), Qt::Uninitialized);
        for (char& b : bytes) b = char(random.bounded(256));
        // Purely random bytes would hardly get past the header check. So of every six files one (n
        // = 0, 6, ...) has the marker with random bytes as its name, one (n = 3, 9, ...) a whole
        // good header with random texts, and four are all random.
        if (n % 3 == 0) bytes.prepend(n % 2 ? kHeader + "\r\n" : QByteArray("#ZR-Kestrix LABELS DEFINITION FILE "));
        env.writeFile(QStringLiteral("english.txt"), bytes);
        boxes.messages.clear();
        language::LoadLanguageFile(QStringLiteral("english.txt"));
        ASSERT_LE(boxes.messages.size(), 1u);
        // No message is a valid outcome too: random texts behind a good header may simply load.
        if (boxes.messages.empty()) continue;
        QString text = boxes.messages[0].text;
        // This general message names no file, so only the others are checked for the path.
        if (text != QLatin1String("Error 90870912 - unable to load language file")) {
            EXPECT_TRUE(text.contains(path + QStringLiteral(" line 1 "))) << text.toStdString();
            // The temporary folder's path has no fixed length, so it is taken out before the size
            // and characters are checked. The longest message is then the wrong header one, 125
            // characters and an excerpt of up to 63, which makes 188.
            text.remove(path);
        }
        EXPECT_LE(text.size(), 200) << text.toStdString();
        for (const QChar ch : text) EXPECT_TRUE(ch.unicode() >= 32 && ch.unicode() <= 126) << text.toStdString();
    }
}

}  // namespace
