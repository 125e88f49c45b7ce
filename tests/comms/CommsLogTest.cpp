/*
 * Checks a communication log that collects text lines and hex dumps in one bounded string. Fixture
 * tests share a ready-made log object, while two parameterized suites build their own and run
 * tables of dump formats and trim lengths through it. Every entry ends in CR LF, and those two
 * characters count toward the size limit. An append that takes the text over the limit cuts it to
 * about half the limit, keeping the newest characters. The tests read results back through text()
 * and through the changed signal.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include "app/comms/CommsLog.h"

namespace {

// Takes ints so that cases can be written as hex literals. Values above 0x7F, such as 0xFF, do not
// fit a signed char, and the explicit cast keeps their bit pattern.
QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(char(v));
    return b;
}

class CommsLogTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so options and text set in one test do not
    // reach the next.
    CommsLog log;
};

TEST_F(CommsLogTest, StartsEmptyWithTheDefaultOptions) {
    EXPECT_TRUE(log.text().isEmpty());
    EXPECT_EQ(log.ScreenBufferSize(), 5000);
    EXPECT_TRUE(log.showTime());
    EXPECT_FALSE(log.debug());
}

TEST_F(CommsLogTest, AppendTextAddsTheTextAndCrLfWithoutTimeStamp) {
    log.AppendText("first");
    log.AppendText("second");
    EXPECT_EQ(log.text(), QString("first\r\nsecond\r\n"));
}

// --- Hex dump formats ---

struct DumpCase {
    // Becomes the suffix of the generated test name, so it must be unique within the table and
    // hold only characters GoogleTest accepts there.
    const char* name;
    QByteArray buffer;
    // Passed separately from the buffer so that it can be smaller or larger than the buffer's
    // size, or negative.
    int bytes;
    const char* mode;
    const char* expected;  // with the time option clear
};

class DisplayDecodeFormat : public ::testing::TestWithParam<DumpCase> {};

TEST_P(DisplayDecodeFormat, WithoutTime) {
    const auto& c = GetParam();
    CommsLog log;
    // The time option is on by default and would add a varying time to the end, which an exact
    // comparison could not match.
    log.setShowTime(false);
    log.DisplayDecode(c.buffer, c.bytes, QString::fromLatin1(c.mode));
    EXPECT_EQ(log.text(), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayDecodeFormat,
    ::testing::Values(
        // The documented example.
        DumpCase{"Rx", bytesOf({0x0A, 0xFF, 0x10}), 3, "Rx", "Rx Buffer Length:3 : 0A FF 10 \r\n"},
        // "Tx" exactly: three more blanks after " : ".
        DumpCase{"Tx", bytesOf({0x0A, 0xFF, 0x10}), 3, "Tx", "Tx Buffer Length:3 :    0A FF 10 \r\n"},
        // Lower case "tx" is not "Tx".
        DumpCase{"LowerTx", bytesOf({0x0A, 0xFF, 0x10}), 3, "tx", "tx Buffer Length:3 : 0A FF 10 \r\n"},
        DumpCase{"ZeroBytes", bytesOf({0x0A, 0xFF}), 0, "Rx", "Rx Buffer Length:0 : \r\n"},
        DumpCase{"ZeroBytesTx", QByteArray(), 0, "Tx", "Tx Buffer Length:0 :    \r\n"},
        // Only the first `bytes` bytes are dumped.
        DumpCase{"FirstBytesOnly", bytesOf({0x01, 0x02, 0x03, 0x04}), 2, "Rx", "Rx Buffer Length:2 : 01 02 \r\n"},
        // A count past the buffer: the bytes it does not hold are skipped, the count is shown.
        DumpCase{"CountPastBuffer", bytesOf({0xAB}), 3, "Rx", "Rx Buffer Length:3 : AB \r\n"},
        DumpCase{"NegativeCount", bytesOf({0xAB}), -1, "Rx", "Rx Buffer Length:-1 : \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommsLogTest, DumpWithTimeCarriesTimeOfDayAndThreeDigitMilliseconds) {
    log.setShowTime(true);
    log.DisplayDecode(bytesOf({0x0A, 0xFF}), 2, "Rx");
    // Two blanks stand before "Time:": one ends the last hex byte, the other belongs to the time
    // part. The clock value varies, so only its ranges and digit counts are checked.
    static const QRegularExpression shape(
        QStringLiteral(R"(^Rx Buffer Length:2 : 0A FF  Time:([01]\d|2[0-3]):[0-5]\d:[0-5]\d\.\d{3}\r\n$)"));
    EXPECT_TRUE(shape.match(log.text()).hasMatch()) << log.text().toStdString();
}

TEST_F(CommsLogTest, DumpWithTimeOfZeroBytes) {
    log.DisplayDecode(QByteArray(), 0, "Tx");
    // The five blanks after the colon are the one from " : ", the three added for "Tx" and the one
    // before "Time:".
    static const QRegularExpression shape(QStringLiteral(R"(^Tx Buffer Length:0 :     Time:\d\d:\d\d:\d\d\.\d{3}\r\n$)"));
    EXPECT_TRUE(shape.match(log.text()).hasMatch()) << log.text().toStdString();
}

// --- Trimming ---

struct TrimCase {
    const char* name;
    int bufferSize;
    int appendedLength;  // characters of the AppendText argument (CR LF adds 2)
    int expectedLength;
};

class Trimming : public ::testing::TestWithParam<TrimCase> {};

// The cut happens only above the limit: 98 + 2 = 100 stays whole at limit 100, while 99 + 2 = 101
// drops to 50. Halves go to the even neighbour, so both 101 and 103 are needed to tell this from
// plain rounding up or down.
TEST_P(Trimming, KeepsTheNewestHalfRoundedToEven) {
    const auto& c = GetParam();
    CommsLog log;
    log.setScreenBufferSize(c.bufferSize);
    QString s;
    // Cycling letters make the content depend on position, so keeping the wrong end of the text
    // would show.
    for (int i = 0; i < c.appendedLength; ++i) s += QChar(u'a' + i % 26);
    log.AppendText(s);
    const QString full = s + "\r\n";
    // Stops at a wrong length, before the comparison of contents.
    ASSERT_EQ(log.text().size(), c.expectedLength);
    EXPECT_EQ(log.text(), full.right(c.expectedLength));
}

INSTANTIATE_TEST_SUITE_P(Cases, Trimming,
                         ::testing::Values(TrimCase{"Exactly100NotCut", 100, 98, 100},
                                           TrimCase{"To101Keeps50", 100, 99, 50},
                                           TrimCase{"Size103Keeps52", 103, 102, 52},  // 51.5 -> 52
                                           TrimCase{"Size101Keeps50", 101, 100, 50},  // 50.5 -> 50
                                           TrimCase{"Exactly103NotCut", 103, 101, 103},
                                           TrimCase{"Size30000", 30000, 30000, 15000},
                                           TrimCase{"Default5000", 5000, 5000, 2500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommsLogTest, TrimTestIsMadeOncePerAppendAndCanCutInsideALine) {
    log.setScreenBufferSize(100);
    log.AppendText(QString(60, 'x'));  // 62
    log.AppendText(QString(40, 'y'));  // 104 -> the last 50: 8 characters of the first line, then the second
    ASSERT_EQ(log.text().size(), 50);
    EXPECT_EQ(log.text(), QString(6, 'x') + "\r\n" + QString(40, 'y') + "\r\n");
    // A dump is trimmed the same way.
    log.setShowTime(false);
    // The header "Rx Buffer Length:20 : " has 22 characters, the 20 bytes take 3 each, and CR LF
    // adds 2, which gives 84.
    log.DisplayDecode(QByteArray(20, '\x11'), 20, "Rx");  // 50 + 84 = 134 -> 50
    EXPECT_EQ(log.text().size(), 50);
    EXPECT_TRUE(log.text().endsWith("11 11 \r\n"));
}

TEST_F(CommsLogTest, TextNeverExceedsTheLimitAfterAnAppend) {
    log.setScreenBufferSize(100);
    for (int i = 0; i < 200; ++i) {
        // Lengths run from 0 to 36, so the limit is crossed at varying fill levels and empty lines
        // are included.
        log.AppendText(QString(i % 37, 'z'));
        ASSERT_LE(log.text().size(), 100);
    }
}

TEST_F(CommsLogTest, ChangingTheSizeDoesNotTrimByItself) {
    log.AppendText(QString(500, 'q'));
    log.setScreenBufferSize(100);
    EXPECT_EQ(log.text().size(), 502);
    // Even an empty string adds CR LF, so 504 characters meet the new limit and are cut to 50.
    log.AppendText("");
    EXPECT_EQ(log.text().size(), 50);
}

TEST_F(CommsLogTest, ScreenBufferSizeIsClampedTo100Through30000) {
    log.setScreenBufferSize(99);
    EXPECT_EQ(log.ScreenBufferSize(), 100);
    log.setScreenBufferSize(-5);
    EXPECT_EQ(log.ScreenBufferSize(), 100);
    log.setScreenBufferSize(100);
    EXPECT_EQ(log.ScreenBufferSize(), 100);
    log.setScreenBufferSize(12345);
    EXPECT_EQ(log.ScreenBufferSize(), 12345);
    log.setScreenBufferSize(30000);
    EXPECT_EQ(log.ScreenBufferSize(), 30000);
    log.setScreenBufferSize(30001);
    EXPECT_EQ(log.ScreenBufferSize(), 30000);
}

TEST_F(CommsLogTest, ChangedIsEmittedForEveryAppendDumpAndClear) {
    QSignalSpy spy(&log, &CommsLog::changed);
    log.AppendText("a");
    EXPECT_EQ(spy.count(), 1);
    log.DisplayDecode(bytesOf({1}), 1, "Tx");
    EXPECT_EQ(spy.count(), 2);
    log.setScreenBufferSize(100);
    log.AppendText(QString(200, 'b'));  // trimmed: still one signal
    EXPECT_EQ(spy.count(), 3);
    log.clear();
    EXPECT_EQ(spy.count(), 4);
    EXPECT_TRUE(log.text().isEmpty());
}

TEST_F(CommsLogTest, ChangedSeesTheNewText) {
    QString seen;
    // The slot runs directly inside the emit, so it sees the new line only if the text is updated
    // before the signal goes out.
    QObject::connect(&log, &CommsLog::changed, [&] { seen = log.text(); });
    log.AppendText("hello");
    EXPECT_EQ(seen, QString("hello\r\n"));
}

}  // namespace
