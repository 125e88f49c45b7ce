// The .trf file: the exact text of one- and two-curve files, the loader's refusals and its
// handling of odd lines, and seeded random input.
#include <gtest/gtest.h>

#include <QLocale>
#include <QRandomGenerator>

#include "app/pages/datalog/TorqueReferenceFile.h"
#include "tests/support/TempEnvironment.h"

namespace torque_reference_file_test {

using namespace TorqueReferenceFile;
using Status = ReadResult::Status;

// The parser is handed the bytes, so this path need not exist; it is there to be found in the
// expected messages.
const QString kPath = QStringLiteral("/data/ref.trf");

// One array holds both directions, closing at 0 to 99 and opening at 100 to 199. The values are
// multiples of 0.25, so two decimals write them without loss.
Curves sampleCurves() {
    Curves c{};
    for (int i = 0; i < kBins; ++i) {
        c[std::size_t(i)] = 30 + i * 0.5;            // closing
        c[std::size_t(kBins + i)] = 100 - i * 0.25;  // opening
    }
    // Bin 7 would be 33.5 by the formula. A value off the line makes a shifted row show up.
    c[7] = 45.5;
    return c;
}

// Latin-1 gives one byte for each character up to 255, so control characters in a test text reach
// the parser unchanged.
QByteArray bytesOf(const QString& text) { return text.toLatin1(); }

// The header takes four lines, so the row at index i is line i + 5 of the file. The line numbers
// expected in the messages rest on this.
QString header(const char* columns) {
    return QStringLiteral("#    REFERENCE TORQUE CURVE\r\n#\r\n") + QLatin1String(columns) + QStringLiteral("\r\n#\r\n");
}
const char* const kBothHeader = "#    POSITION      CLOSING TORQUE       OPENING TORQUE";

// n rows of a one-value file, each ended by CR LF.
QString rows(int n, double value = 12.5) {
    QString out;
    // The bin names start again at 0 on each call, so joined blocks repeat names. This does no
    // harm, because the loader places rows by their order.
    for (int i = 0; i < n; ++i) out += CurveRow(i, value) + QStringLiteral("\r\n");
    return out;
}

TEST(TorqueReferenceFile, RowLayout) {
    // Values are aligned at their left edge: the bin name and its padding fill 19 characters
    // whether the name has one digit or two.
    EXPECT_EQ(CurveRow(7, 45.5), QStringLiteral("     7             45.50"));
    EXPECT_EQ(CurveRow(7, 45.5).indexOf(QLatin1String("45.50")), 19) << "value from column 20";
    const QString two = CurveRow(99, 100, 0.004);
    EXPECT_EQ(two, QStringLiteral("     99            100.00") + QString(15, QLatin1Char(' ')) + QStringLiteral("0.00"));
    EXPECT_EQ(two.lastIndexOf(QLatin1String("0.00")), 40) << "second value from column 41";
    // The minus sign takes the first place of the value column. The row writer formats a negative
    // value, although the loader would refuse it.
    EXPECT_EQ(CurveRow(0, -3.456), QStringLiteral("     0             -3.46"));
}

TEST(TorqueReferenceFile, TextOfEachKind) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // the file must not follow it
    const Curves c = sampleCurves();
    const struct {
        CurveKind kind;
        const char* columns;
        // Bin 7 of the opening curve is 100 - 7 * 0.25 = 98.25. A one-curve file puts it in the
        // first value column, where a two-curve file has the closing value.
        QString row7;
    } cases[] = {
        {CurveKind::Closing, "#    POSITION      CLOSING TORQUE", QStringLiteral("     7             45.50")},
        {CurveKind::Opening, "#    POSITION      OPENING TORQUE", QStringLiteral("     7             98.25")},
        {CurveKind::Both, kBothHeader, QStringLiteral("     7             45.50                98.25")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.columns);
        const QString text = CurveFileText(k.kind, c);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 105);  // 104 lines and the end of the last
        EXPECT_TRUE(lines.last().isEmpty());
        // Equal counts mean that no line feed stands without its carriage return.
        EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
        EXPECT_TRUE(text.startsWith(header(k.columns)));
        // Index 4 is the row of bin 0, after the four header lines.
        EXPECT_EQ(lines[4 + 7], k.row7);
        // Neither header nor rows use a comma, so one here could only be a decimal comma taken
        // from the German locale.
        EXPECT_FALSE(text.contains(QLatin1Char(',')));
        // What one writer writes the loader reads back.
        const ReadResult r = ParseCurveFile(bytesOf(text), kPath);
        ASSERT_EQ(r.status, Status::Loaded) << r.message.toStdString();
        EXPECT_EQ(r.kind, k.kind);
        for (int i = 0; i < kBins; ++i) {
            // A one-curve file says nothing about the other direction, so just the half that its
            // kind covers is compared.
            if (k.kind != CurveKind::Opening) {
                // Two decimals round a value by at most 0.005.
                EXPECT_NEAR(r.curves[std::size_t(i)], c[std::size_t(i)], 0.005);
            }
            if (k.kind != CurveKind::Closing) {
                EXPECT_NEAR(r.curves[std::size_t(kBins + i)], c[std::size_t(kBins + i)], 0.005);
            }
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST(TorqueReferenceFile, WrittenFileIsTheText) {
    TempEnvironment env;
    const QString path = env.filePath(QStringLiteral("r.trf"));
    // The writer returns its error text, and an empty string means success.
    EXPECT_TRUE(WriteCurveFile(path, CurveKind::Both, sampleCurves()).isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file was opened without text mode, so the bytes are compared as stored, CR LF included.
    EXPECT_EQ(f.readAll(), bytesOf(CurveFileText(CurveKind::Both, sampleCurves())));
    // The folder "missing" was never made. The writer does not create it but reports the full path
    // in its error.
    const QString bad = env.filePath(QStringLiteral("missing/r.trf"));
    EXPECT_EQ(WriteCurveFile(bad, CurveKind::Both, sampleCurves()), QStringLiteral("Error Saving File:") + bad + QStringLiteral(" (Error:0)"));
}

TEST(TorqueReferenceFile, LoaderRefusals) {
    const QString closing = QStringLiteral("#    POSITION      CLOSING TORQUE");
    const struct {
        const char* name;
        QString text;
        Status status;
        // A loaded file has an empty message. In the binary case the control characters turn into
        // dots, and the excerpt is cut at 60 characters: the five of ".PK.." and 55 of the z's,
        // then "...".
        QString message;
    } cases[] = {
        {"line 1", QStringLiteral("# REFERENCE\r\n#\r\n") + closing + QStringLiteral("\r\n#\r\n") + rows(100), Status::Refused,
         QStringLiteral("Error 197311 - Torque Ref file: /data/ref.trf Line 1 does not have correct header, expected:"
                        "#    REFERENCE TORQUE CURVE , contains:# REFERENCE")},
        {"line 2 of three characters", QStringLiteral("#    REFERENCE TORQUE CURVE\r\n###\r\n") + closing + QStringLiteral("\r\n#\r\n"),
         Status::Refused,
         QStringLiteral("Error 197312 - Torque Ref file: /data/ref.trf Line 2 does not have correct header, expected:# , contains:###")},
        {"empty line 2", QStringLiteral("#    REFERENCE TORQUE CURVE\r\n\r\n") + closing + QStringLiteral("\r\n#\r\n"), Status::Refused,
         QStringLiteral("Error 197312 - Torque Ref file: /data/ref.trf Line 2 does not have correct header, expected:# , contains:")},
        {"line 3 without POSITION", header("#    PLACE      CLOSING TORQUE"), Status::Refused,
         QStringLiteral("Error 197313 - Torque Ref file: /data/ref.trf Line 3 does not have correct header, expected:"
                        "#    POSITION      (folowed by CLOSING TORQUE and/or OPENING TORQUE)  , contains:#    PLACE      CLOSING TORQUE")},
        {"line 3 without a curve", header("#    POSITION      TORQUE"), Status::Refused,
         QStringLiteral("Error 197313 - Torque Ref file: /data/ref.trf Line 3 does not have correct header, expected:"
                        "#    POSITION      (folowed by CLOSING TORQUE and/or OPENING TORQUE)  , contains:#    POSITION      TORQUE")},
        {"opening before closing", header("#    POSITION      OPENING TORQUE       CLOSING TORQUE") + rows(100), Status::Refused,
         QStringLiteral("Error 1973131 - Torque Ref file: /data/ref.trf Line 3 does not have correct header, expected:"
                        "CLOSING TORQUE before OPENING TORQUE , contains:#    POSITION      OPENING TORQUE       CLOSING TORQUE")},
        {"line 4", QStringLiteral("#    REFERENCE TORQUE CURVE\r\n#\r\n") + closing + QStringLiteral("\r\nX\r\n"), Status::Refused,
         QStringLiteral("Error 197314 - Torque Ref file: /data/ref.trf Line 4 does not have correct header, expected:# , contains:X")},
        {"99 rows", header("#    POSITION      CLOSING TORQUE") + rows(99), Status::Refused,
         QStringLiteral("Error 197315 - Torque Ref file: /data/ref.trf does not contain correct number of torque entries - expecte 100, counted 99")},
        {"no rows", header("#    POSITION      CLOSING TORQUE"), Status::Refused,
         QStringLiteral("Error 197315 - Torque Ref file: /data/ref.trf does not contain correct number of torque entries - expecte 100, counted 0")},
        // A row beyond the 100th is named; empty lines after the last row are none.
        {"101 rows", header("#    POSITION      CLOSING TORQUE") + rows(101), Status::Refused,
         QStringLiteral("Torque Ref file: /data/ref.trf Line 105 is a torque entry beyond the 100 expected (one a position band), "
                        "contains:") + CurveRow(100, 12.5)},
        {"100 rows, an empty line and a row", header("#    POSITION      CLOSING TORQUE") + rows(100) + QStringLiteral("\r\n") + rows(1),
         Status::Refused,
         QStringLiteral("Torque Ref file: /data/ref.trf Line 105 is a torque entry beyond the 100 expected (one a position band), "
                        "contains:")},
        {"100 rows and an empty line", header("#    POSITION      CLOSING TORQUE") + rows(100) + QStringLiteral("\r\n"), Status::Loaded, QString()},
        {"100 rows and three empty lines, LF alone", QString(header("#    POSITION      CLOSING TORQUE") + rows(100)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                                                         QStringLiteral("\n\n\n"),
         Status::Loaded, QString()},
        {"99 rows and two empty lines", header("#    POSITION      CLOSING TORQUE") + rows(99) + QStringLiteral("\r\n\r\n"), Status::Refused,
         QStringLiteral("Error 197315 - Torque Ref file: /data/ref.trf does not contain correct number of torque entries - expecte 100, counted 99")},
        // A file that ends within its header, or holds nothing at all, is no reference file.
        {"ends in the header", QStringLiteral("#    REFERENCE TORQUE CURVE\r\n#\r\n"), Status::Refused,
         QStringLiteral("Torque Ref file: /data/ref.trf is not a torque reference file: it ends after line 2, before its header is complete.")},
        {"ends after line 3", QStringLiteral("#    REFERENCE TORQUE CURVE\r\n#\r\n") + closing, Status::Refused,
         QStringLiteral("Torque Ref file: /data/ref.trf is not a torque reference file: it ends after line 3, before its header is complete.")},
        {"ends after line 1", QStringLiteral("#    REFERENCE TORQUE CURVE"), Status::Refused,
         QStringLiteral("Torque Ref file: /data/ref.trf is not a torque reference file: it ends after line 1, before its header is complete.")},
        {"empty file", QString(), Status::Refused, QStringLiteral("Torque Ref file: /data/ref.trf is not a torque reference file: it is empty.")},
        // A foreign file's first line: a short printable excerpt of it.
        {"binary line 1", QStringLiteral("\x01PK\x03\x04") + QString(200, QLatin1Char('z')), Status::Refused,
         QStringLiteral("Error 197311 - Torque Ref file: /data/ref.trf Line 1 does not have correct header, expected:"
                        "#    REFERENCE TORQUE CURVE , contains:.PK..") + QString(55, QLatin1Char('z')) + QStringLiteral("...")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = ParseCurveFile(bytesOf(c.text), kPath);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.message);
    }
}

// A value that can be no torque refuses the file, naming the line: text that names no number
// ("nan", "inf" and their spellings), a value beyond the range of a double, or one outside
// 0-255 %. Values at the ends of the range load.
TEST(TorqueReferenceFile, ValuesThatCanBeNoTorqueRefuseTheFile) {
    // The two kinds put the tested value in different columns, the first for closing and the
    // second for both, so each column's check is exercised.
    const struct {
        const char* kind;
        const char* columns;
    } kinds[] = {{"closing", "#    POSITION      CLOSING TORQUE"}, {"both", kBothHeader}};
    // The refused values fail in different ways: "1e300" is a valid double but far above 255,
    // "1e999" and the 400 digits overflow a double, and 255.01 and -0.01 lie one written step
    // outside the range.
    const struct {
        const char* what;
        QString value;
        bool loads;
    } values[] = {
        {"nan", QStringLiteral("nan"), false},         {"NaN", QStringLiteral("NaN"), false},
        {"-nan", QStringLiteral("-nan"), false},       {"inf", QStringLiteral("inf"), false},
        {"-Infinity", QStringLiteral("-Infinity"), false}, {"1.#QNAN", QStringLiteral("1.#QNAN"), false},
        {"1.#INF", QStringLiteral("1.#INF"), false},   {"1e300", QStringLiteral("1e300"), false},
        {"1e999", QStringLiteral("1e999"), false},     {"a long row of digits", QString(400, QLatin1Char('9')), false},
        {"255.01", QStringLiteral("255.01"), false},   {"-0.01", QStringLiteral("-0.01"), false},
        {"255", QStringLiteral("255.00"), true},       {"0", QStringLiteral("0.00"), true},
        {"130", QStringLiteral("130.00"), true},
    };
    for (const auto& k : kinds) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(k.kind) + ", " + v.what);
            const bool both = qstrcmp(k.kind, "both") == 0;
            QString text = header(k.columns);
            for (int i = 0; i < kBins; ++i) {
                // Row 42 (line 47) holds the value, in the last column of its kind.
                const QString last = i == 42 ? v.value : QStringLiteral("12.50");
                // Padding to 40 characters puts the value in the second column. For the closing
                // kind, the first 19 characters keep the bin name and its spaces but drop the
                // written value, so the tested one takes its place.
                text += (both ? CurveRow(i, 10).leftJustified(40, QLatin1Char(' ')) : CurveRow(i, 0).left(19)) + last + QStringLiteral("\r\n");
            }
            const ReadResult r = ParseCurveFile(bytesOf(text), kPath);
            if (v.loads) {
                ASSERT_EQ(r.status, Status::Loaded) << r.message.toStdString();
                // Exact comparison works because 255, 0 and 130 are whole numbers that a double
                // holds exactly. In a two-curve file the tested column is opening, so row 42 lands
                // at index 142.
                EXPECT_EQ(r.curves[std::size_t(both ? kBins + 42 : 42)], v.value.toDouble());
                continue;
            }
            EXPECT_EQ(r.status, Status::Refused);
            const QString row = (both ? CurveRow(42, 10).leftJustified(40, QLatin1Char(' ')) : CurveRow(42, 0).left(19)) + v.value;
            // The excerpt is the whole row, bin name included, up to 60 characters. With the 400
            // digits a closing row has 419 characters, so 41 digits remain before the "...".
            EXPECT_EQ(r.message, QStringLiteral("Torque Ref file: /data/ref.trf Line 47 does not hold a torque value of 0 to 255 %, contains:") +
                                     (row.size() > 60 ? row.left(60) + QStringLiteral("...") : row));
        }
    }
    // The first value of a two-value row is checked as well.
    QString text = header(kBothHeader);
    for (int i = 0; i < kBins; ++i) text += CurveRow(i, 10, 20) + QStringLiteral("\r\n");
    text.replace(QStringLiteral("     5             10.00"), QStringLiteral("     5             nan  "));
    const ReadResult r = ParseCurveFile(bytesOf(text), kPath);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_TRUE(r.message.contains(QStringLiteral(" Line 10 "))) << r.message.toStdString();
}

TEST(TorqueReferenceFile, OddLinesThatStillLoad) {
    const QString closing = header("#    POSITION      CLOSING TORQUE");
    // An empty line between rows is a row, of value 0.
    ReadResult r = ParseCurveFile(bytesOf(closing + rows(98) + QStringLiteral("\r\n") + rows(1)), kPath);
    // 98 rows, the empty line and one more row make exactly 100, so the file loads just because
    // the empty line counts.
    ASSERT_EQ(r.status, Status::Loaded);
    EXPECT_EQ(r.curves[97], 12.5);
    EXPECT_EQ(r.curves[98], 0);
    EXPECT_EQ(r.curves[99], 12.5);
    // "#" and "#x" between rows are skipped; "#xx" is a row (of value 0).
    const QString skipped = closing + rows(50) + QStringLiteral("#\r\n#x\r\n") + rows(50);
    // The rows alone already make 100. Had either short "#" line been counted, the file would be
    // refused for a row too many.
    EXPECT_EQ(ParseCurveFile(bytesOf(skipped), kPath).status, Status::Loaded);
    const QString counted = closing + rows(50) + QStringLiteral("#xx\r\n") + rows(49);
    r = ParseCurveFile(bytesOf(counted), kPath);
    // Here it is the other way round: 50 and 49 rows need the "#xx" line to reach 100, and it
    // takes index 50.
    ASSERT_EQ(r.status, Status::Loaded);
    EXPECT_EQ(r.curves[50], 0);
    // A line 2 of two "#" passes; rows are taken in order whatever bin they name; LF alone ends
    // a line too.
    QString text = QStringLiteral("#    REFERENCE TORQUE CURVE\n##\n#    POSITION      OPENING TORQUE\n#\n");
    // Each row names bin 99 - i but holds i, so order and name disagree. The fourth row names bin
    // 96 and is expected at opening index 3.
    for (int i = 0; i < kBins; ++i) text += CurveRow(99 - i, i) + QLatin1Char('\n');
    r = ParseCurveFile(bytesOf(text), kPath);
    ASSERT_EQ(r.status, Status::Loaded);
    EXPECT_EQ(r.kind, CurveKind::Opening);
    EXPECT_EQ(r.curves[kBins + 3], 3);
    EXPECT_EQ(r.curves[3], 0) << "an opening file leaves the closing half alone";
}

// A loaded file is the whole reference: its directions' values and nothing of the reference
// before it; a refused file changes nothing.
TEST(TorqueReferenceFile, ACommittedFileIsTheWholeReference) {
    DatalogDecode::RefCurveTable page{};
    // The 7 stands for an earlier reference in both directions, so whatever a commit leaves behind
    // can be seen.
    page.fill(7);
    ReadResult r;
    r.status = Status::Loaded;
    r.kind = CurveKind::Closing;
    // Both halves are filled although the kind is closing. The commit must go by the kind and not
    // copy the opening half as well.
    r.curves.fill(1);
    CommitCurves(r, page);
    EXPECT_EQ(page[0], 1);
    EXPECT_EQ(page[99], 1);
    // The other direction is emptied, not set to 0, since 0 is a torque that a file may hold.
    EXPECT_FALSE(page[100].has_value());
    EXPECT_FALSE(page[199].has_value());
    r.kind = CurveKind::Opening;
    r.curves.fill(2);
    CommitCurves(r, page);
    EXPECT_FALSE(page[0].has_value());
    EXPECT_EQ(page[199], 2);
    r.status = Status::Refused;
    r.kind = CurveKind::Both;
    // With kind Both and a new value, a commit that overlooked the status would change both
    // halves.
    r.curves.fill(3);
    CommitCurves(r, page);
    EXPECT_EQ(page[199], 2) << "a refused file changes nothing";
    EXPECT_FALSE(page[0].has_value()) << "a refused file changes nothing";
}

// Random and damaged files never crash the loader; every loaded value is a torque of 0-255 %,
// and a refusal's message holds nothing of the file but short printable excerpts.
TEST(TorqueReferenceFile, SeededRandomInput) {
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator random(2208);
    const QByteArray good = bytesOf(CurveFileText(CurveKind::Both, sampleCurves()));
    // The letters, digits, signs and line ends let random text come near the real format, while
    // the tab and the byte 0xFF test that a message keeps to printable characters.
    const QByteArray alphabet("# .-+0123456789eE\r\nCLOSINGOPENTORQUEPOSITION\t,x\xff");
    int loaded = 0;
    for (int n = 0; n < 1500; ++n) {
        QByteArray bytes;
        // One input in three is pure random text of 0 to 399 bytes, so it may be empty. The others
        // are a good file with 1 to 5 bytes overwritten at its full length, which gets them past
        // the header often enough to test the rows.
        if (n % 3 == 0) {
            bytes.resize(int(random.bounded(400)));
            for (char& b : bytes) b = alphabet[int(random.bounded(alphabet.size()))];
        } else {
            bytes = good;
            for (int k = 0; k < 1 + n % 5; ++k) bytes[int(random.bounded(bytes.size()))] = alphabet[int(random.bounded(alphabet.size()))];
        }
        const ReadResult r = ParseCurveFile(bytes, kPath);
        if (r.status == Status::Refused) {
            EXPECT_LE(r.message.size(), 250) << r.message.toStdString();
            // Codes 32 to 126 are printable ASCII, so a tab, a line end or 0xFF copied from the
            // file into the message would fail.
            for (const QChar ch : r.message) EXPECT_TRUE(ch.unicode() >= 32 && ch.unicode() <= 126) << r.message.toStdString();
        }
        if (r.status != Status::Loaded) continue;
        ++loaded;
        // All 200 values are checked, including the half that a one-curve file does not fill.
        for (const double v : r.curves) EXPECT_TRUE(v >= 0 && v <= kHighestValue) << v;
    }
    // Without this floor the range check above could pass by never running, if damage made nearly
    // every file a refusal.
    EXPECT_GT(loaded, 50);
}

}  // namespace torque_reference_file_test
