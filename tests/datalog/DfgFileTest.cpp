// The data-log file: exact header bytes, which records each event pointer writes, the reader's
// fields and its refusals, each naming the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/pages/datalog/DfgFile.h"
#include "tests/datalog/DatalogFixtures.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/Bytes.h"

namespace {

using namespace DfgFile;
using datalogtest::demoFileBytes;
using datalogtest::demoHeader;
using datalogtest::demoStore;


// Pins the header byte by byte: fields of fixed width, each text field closed by a TAB, so a
// change of any width shifts everything behind it. The pieces add up to 13 + 13 + 13 + 25 + 5 + 17
// + 3 + 4 + 37 + 2 = 132 bytes.
TEST(DfgHeader, BytesAreExactlyTheLayout) {
    // The base name has 15 characters and the field holds 12, so only its last 12 are kept and the
    // leading "pum" is lost.
    const QByteArray header = HeaderBytes(QStringLiteral("/data/logs/pump_station_17.dfg"), demoHeader());
    QByteArray expected;
    expected += "000000085410\t";  // Sync: 86410 s since 1989-01-01 minus rtc
    expected += "000000001000\t";  // rtc: 4001 / 4
    expected += "p_station_17\t";
    expected += "Tue 15 Dec 2026 02:06:52\t";
    expected += "V205\t";
    // Relay settings S1-S4, positions S1-S4, settings S5-S8, positions S5-S8.
    expected += QByteArray::fromHex("010203040b0c0d0e050607080f101112") + '\t';
    // The 16-bit control configuration 0x1234 is stored low byte first.
    expected += QByteArray::fromHex("3412") + '\t';
    // The stroke time constant 0x7F (127) and the three position bytes, with no TAB between or
    // after them; the blanks follow directly.
    expected += QByteArray::fromHex("7faabbcc");
    expected += QByteArray(37, ' ');
    // These two bytes sit at offsets 130 and 131, and the reader checks each of them separately.
    expected += "\x1a\r";
    ASSERT_EQ(header.size(), kHeaderSize);
    // Compared as spaced hex so that a failure shows the differing byte even where it is a control
    // character.
    EXPECT_EQ(header.toHex(' '), expected.toHex(' '));
}

// The calendar time counts from 1989-01-01, so 2 January 00:00:10 is 86400 + 10 = 86410 s. Only
// this figure is scaled for type 3; the rtc value of 1000 is subtracted as it is.
TEST(DfgHeader, SyncIsInTheSlowClockSecondsForEarlyGenerations) {
    // 86410 s x 32768 / 32000 = 88483.84, rounded 88484; minus rtc 1000.
    EXPECT_EQ(ComputeSync(4001, QDateTime(QDate(1989, 1, 2), QTime(0, 0, 10)), 3).sync, 87484);
    EXPECT_EQ(ComputeSync(4001, QDateTime(QDate(1989, 1, 2), QTime(0, 0, 10)), 4).sync, 85410);
    // A clock count beyond the calendar time gives a signed field of the same width.
    DfgHeader h = demoHeader();
    // 360000 / 4 gives an rtc of 90000 s, and 86410 - 90000 = -3590. The minus sign takes one of
    // the twelve places, leaving eleven digits before the TAB.
    h.clockCount = 4.0 * 90000;
    EXPECT_EQ(HeaderBytes(QStringLiteral("a.dfg"), h).left(13), QByteArray("-00000003590\t"));
    EXPECT_EQ(SyncFieldToSeconds("-00000003590", false), -3590);
}

// The field is the name without folder and extension, cut to its last 12 characters or padded with
// blanks on the left, so "valve-2" gets five blanks. A bare "x", with neither folder nor
// extension, yields twelve blanks.
TEST(DfgHeader, FileNameFieldTable) {
    const struct {
        const char* path;
        const char* field;
    } cases[] = {
        {"C:\\logs\\pump_station_17.dfg", "p_station_17"},
        {"C:\\A.dfg", "           A"},
        {"/home/ann/logs/A.dfg", "           A"},  // cut at "/" as at "\"
        {"/home/ann/valve-2.dfg", "     valve-2"},
        {"x", "            "},
    };
    for (const auto& c : cases) EXPECT_EQ(FileNameField(QString::fromLatin1(c.path)), QString::fromLatin1(c.field)) << c.path;
}

TEST(DfgHeader, SoftwareTextBothWays) {
    const struct {
        int type;
        const char* written;
    } writes[] = {{1, "V101"}, {2, "V102"}, {3, "V103"}, {4, "VU07"}, {0, "V???"}, {7, "V???"}};
    // The second argument matters for type 4 alone, which writes the text it is given; the other
    // types ignore "VU07".
    for (const auto& w : writes) EXPECT_EQ(SoftwareText(w.type, QStringLiteral("VU07")), QLatin1String(w.written));

    // The two variants part only at "V106", which the page takes as type 3 and the monitor as type
    // 1. Text that neither knows, such as "XXXX", falls back to type 1 instead of failing.
    const struct {
        const char* text;
        int datalogPage, eventMonitor;
    } reads[] = {{"V103", 3, 3}, {"V105", 3, 3}, {"V106", 3, 1}, {"V102", 2, 2}, {"JNPA", 2, 2}, {"VU07", 4, 4},
                 {"V205", 4, 4}, {"VM10", 4, 4}, {"V101", 1, 1}, {"V???", 1, 1}, {"XXXX", 1, 1}};
    for (const auto& r : reads) {
        EXPECT_EQ(SoftwareTypeOf(r.text, DfgVariant::DatalogPage), r.datalogPage) << r.text;
        EXPECT_EQ(SoftwareTypeOf(r.text, DfgVariant::EventMonitor), r.eventMonitor) << r.text;
    }
}

// The pointer holds the offset inside the current block, the block's number and a wrapped flag.
// The page writes the current block only when its offset is not 0, so {32, 5, 0} gives blocks 0 to
// 5. The unwrapped monitor cases give the block number plus two, whatever the offset: 5 + 2 = 7.
TEST(DfgRecords, BlocksWrittenForEachPointer) {
    const struct {
        std::array<std::uint8_t, 3> pointer;
        DfgVariant variant;
        int eventBlocks;  // blocks 0 .. eventBlocks - 1, then the 26 others
    } cases[] = {
        {{0, 5, 0}, DfgVariant::DatalogPage, 5},     // the current block holds no event yet
        {{32, 5, 0}, DfgVariant::DatalogPage, 6},
        {{64, 9, 1}, DfgVariant::DatalogPage, 128},  // wrapped: every event block
        {{0, 5, 0}, DfgVariant::EventMonitor, 7},    // the monitor writes what its download fetched
        {{112, 5, 0}, DfgVariant::EventMonitor, 7},
        {{16, 0, 0}, DfgVariant::DatalogPage, 1},
    };
    for (const auto& c : cases) {
        const std::vector<int> blocks = BlocksToWrite(c.pointer, c.variant);
        // Must be an ASSERT: the loop and the iterator arithmetic below index by this size and
        // would run past a shorter vector.
        ASSERT_EQ(int(blocks.size()), c.eventBlocks + 26);
        for (int i = 0; i < c.eventBlocks; ++i) EXPECT_EQ(blocks[std::size_t(i)], i);
        // The tail is compared as a whole, so order counts too: 8 + 16 + 1 + 1 = 26 blocks, with
        // 0xF0 last. Other tests rely on that when they cut the final record.
        std::vector<int> rest(blocks.begin() + c.eventBlocks, blocks.end());
        std::vector<int> expected;
        for (int b = 0xC0; b <= 0xC7; ++b) expected.push_back(b);
        for (int b = 0xD0; b <= 0xDF; ++b) expected.push_back(b);
        expected.push_back(0xE0);
        expected.push_back(0xF0);
        EXPECT_EQ(rest, expected);
    }
    // With nothing logged even the 26 other blocks are left out, which is what lets the writer
    // report that there are no records.
    EXPECT_TRUE(BlocksToWrite({0, 0, 0}, DfgVariant::DatalogPage).empty());
}

// GoogleTest builds a new fixture object for each TEST_F, so every test has its own environment
// and its own file paths.
class DfgFiles : public ::testing::Test {
protected:
    TempEnvironment env;
    QString path(const char* name) const { return env.filePath(QLatin1String(name)); }
};

// Block 5 with offset 0 gives event blocks 0 to 4, so the file holds 5 + 26 = 31 records behind
// the header.
TEST_F(DfgFiles, WrittenFileHoldsHeaderAndRecordsAsStored) {
    BlockStore store = demoStore();
    store.DatalogPointer = {0, 5, 0};
    const QString file = path("five.dfg");
    const WriteResult result = WriteDfgFile(file, demoHeader(), store, DfgVariant::DatalogPage);
    ASSERT_EQ(result.status, WriteResult::Status::Saved);
    const QByteArray bytes = readAll(file);
    ASSERT_EQ(bytes.size(), kHeaderSize + 31 * kRecordSize);
    EXPECT_EQ(bytes.left(kHeaderSize), HeaderBytes(file, demoHeader()));
    const QByteArray lastRecord = bytes.right(kRecordSize);
    // A record is the stored block unchanged plus one CR, which makes it one byte longer than the
    // block.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(store.Block[0xF0].data()), kDataBlockSize) + '\r', lastRecord);
}

// An empty log is an outcome of its own, not a failure: it has its own status and message, and no
// empty or header-only file may appear on disk.
TEST_F(DfgFiles, NothingLoggedWritesNothing) {
    BlockStore store = demoStore();
    store.DatalogPointer = {0, 0, 0};
    const QString file = path("none.dfg");
    const WriteResult result = WriteDfgFile(file, demoHeader(), store, DfgVariant::DatalogPage);
    EXPECT_EQ(result.status, WriteResult::Status::NoRecords);
    EXPECT_EQ(result.message, QStringLiteral("No Datalog Records found - file not saved"));
    EXPECT_FALSE(QFile::exists(file));
}

// Locks the folder, not the file, so the save fails while the earlier file keeps its content. The
// message must carry the full path so the user knows which file was not written.
TEST_F(DfgFiles, AFailedWriteLeavesTheEarlierFileAndNamesIt) {
    const QString dir = path("locked");
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/log.dfg");
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);  // no new file can be made beside it
    // Permission bits do not hold root back, so the save would succeed and the test would prove
    // nothing. The rights are given back before the skip, because GTEST_SKIP leaves the test at
    // once.
    if (QFileInfo(dir).isWritable()) {
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "the folder stays writable for this user (root)";
    }
    const WriteResult result = WriteDfgFile(file, demoHeader(), demoStore(), DfgVariant::DatalogPage);
    // Restored ahead of the checks, so the folder is writable again whatever they find and can be
    // cleaned up.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result.status, WriteResult::Status::Failed);
    EXPECT_TRUE(result.message.startsWith(QLatin1String("Error 2089203 - Unable to save Block Data file"))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(file));
    EXPECT_EQ(readAll(file), QByteArray("earlier"));
}

// Writes and reads the same path three times, for types 4, 3 and 0, so each save also has to
// replace the file before it.
TEST_F(DfgFiles, RoundTripGivesTheFieldsBack) {
    const BlockStore store = demoStore();
    const QString file = path("demo.dfg");
    ASSERT_EQ(WriteDfgFile(file, demoHeader(), store, DfgVariant::DatalogPage).status, WriteResult::Status::Saved);
    const ReadResult read = ReadDfgFile(file, DfgVariant::DatalogPage);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    const DfgContents& c = read.contents;
    EXPECT_EQ(c.softwareType, 4);
    // Type 4 keeps its clock fields in plain seconds, so the written 85410 comes back unscaled.
    EXPECT_EQ(c.syncSeconds, 85410);
    EXPECT_EQ(c.rtcSeconds, 1000);
    // The header holds the stamp without a leading blank; the reader's field has one in front, and
    // callers see it that way.
    EXPECT_EQ(c.timeStamp, QStringLiteral(" Tue 15 Dec 2026 02:06:52"));
    EXPECT_EQ(c.strokeTimeConstant, 127);
    EXPECT_EQ(c.relaySettings, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(c.controlConfiguration, 0x1234);
    EXPECT_EQ(c.positionData, (std::array<std::uint8_t, 3>{0xAA, 0xBB, 0xCC}));
    // Event blocks do not add to this count, and it stays one below the 26 other blocks even for a
    // whole log.
    EXPECT_EQ(c.validBlockCount, 25);
    // All 128 event blocks are expected here, so the demo store's own pointer selects the full
    // range, unlike the tests that set a shorter one.
    EXPECT_EQ(int(c.present.count()), 128 + 26);
    for (int n = 0; n < 256; ++n)
        if (c.present.test(std::size_t(n))) {
            EXPECT_EQ(c.rows[std::size_t(n)], store.Block[std::size_t(n)]) << n;
        }

    // A type-3 file: the fields are read back in the slow clock's seconds.
    DfgHeader h3 = demoHeader();
    h3.softwareType = 3;
    ASSERT_EQ(WriteDfgFile(file, h3, store, DfgVariant::DatalogPage).status, WriteResult::Status::Saved);
    const ReadResult read3 = ReadDfgFile(file, DfgVariant::DatalogPage);
    ASSERT_TRUE(read3.ok);
    EXPECT_EQ(read3.contents.softwareType, 3);
    // 87484 x 32000 / 32768 = 85433.59, rounded to 85434. That is not the 85410 of type 4, because
    // the rtc was subtracted unscaled when the field was written.
    EXPECT_EQ(read3.contents.syncSeconds, std::nearbyint(87484 * 32000.0 / 32768.0));
    // Type 0 is written "V???", which reads as type 1.
    DfgHeader h0 = demoHeader();
    h0.softwareType = 0;
    ASSERT_EQ(WriteDfgFile(file, h0, store, DfgVariant::DatalogPage).status, WriteResult::Status::Saved);
    EXPECT_EQ(ReadDfgFile(file, DfgVariant::DatalogPage).contents.softwareType, 1);
}

// A file that is not a data log is refused with a message that says why and names the file.
TEST_F(DfgFiles, ForeignFilesAreRefusedNamingTheFile) {
    const BlockStore store = demoStore();
    const QString name = path("bad.dfg");
    const QByteArray good = demoFileBytes(name, store);
    // The cases follow the reader's checks: length first, then the marker bytes, then the clock
    // numbers. The text file is 15 x 20 = 300 bytes, long enough to pass the length check and fail
    // on its content. "SYNC-UNKNOWN" fills exactly the 12 bytes of the first field, so the TABs
    // stay in place and only the numbers are missing.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"empty", QByteArray(), "It is too short for a data-log header (0 bytes)."},
        {"short header", good.left(100), "It is too short for a data-log header (100 bytes)."},
        {"a text file", QByteArray("Sync,rtc\r\n1,2\r\n").repeated(20), "It is not a data-log file:\n Unexpected Byte in header"},
        // Records of blocks the pages decode do not make up for a header that is no data log's.
        {"whole records behind a foreign header", QByteArray(kHeaderSize, char(0xFD)) + good.mid(kHeaderSize),
         "It is not a data-log file:\n Unexpected Byte in header"},
        {"a header whose clock fields hold no numbers", QByteArray(good).replace(0, 12, "SYNC-UNKNOWN"),
         "It is not a data-log file:\n The header starts with no clock numbers."},
    };
    // Refusal does not depend on the variant; only files that get past the header are treated
    // differently by the page and the monitor.
    for (const auto& c : cases)
        for (const DfgVariant variant : {DfgVariant::DatalogPage, DfgVariant::EventMonitor}) {
            SCOPED_TRACE(c.what);
            const ReadResult r = ParseDfg(c.bytes, name, variant);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.message.contains(QLatin1String(c.message))) << r.message.toStdString();
            EXPECT_TRUE(r.message.endsWith(QStringLiteral("File: ") + name)) << r.message.toStdString();
        }
    // An absent file sets a flag of its own, so a caller can tell it from a file that exists but
    // is refused.
    const ReadResult missing = ReadDfgFile(path("absent.dfg"), DfgVariant::DatalogPage);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
}

// A data log that is damaged, cut short or from another generation is read as far as it goes:
// the reader says what it noticed, in the file's own words, and keeps every block it read.
TEST_F(DfgFiles, DamagedLogsAreReadAsFarAsTheyGo) {
    const BlockStore store = demoStore();
    const QString name = path("damaged.dfg");
    const QByteArray good = demoFileBytes(name, store);
    // Takes the array by value, so the good bytes stay untouched for the next case, and calls can
    // be nested to put two faults in one file.
    const auto withByte = [&](QByteArray b, int at, char value) {
        b[at] = value;
        return b;
    };
    const QByteArray withoutStatistics = good.left(good.size() - kRecordSize);  // no block 0xF0
    // The 128 event records come first, so the record with index 128 is the first of the decoded
    // blocks.
    const qsizetype firstDecoded = kHeaderSize + 128 * kRecordSize;               // block 0xC0
    // Blocks 0x80-0x85, which a later generation's log may carry beside its 128 event blocks.
    QByteArray furtherEventBlocks;
    // The first byte of a record names its block, so changing that byte alone turns a copy of
    // block 0 into block 0x80 to 0x85.
    for (int b = 0x80; b <= 0x85; ++b) furtherEventBlocks += withByte(good.mid(kHeaderSize, kRecordSize), 0, char(b));
    // A full file fills 128 + 26 = 154 rows, and each case can be worked out from there: without
    // 0xF0 it is 153 rows and 24 valid blocks, and six further event blocks make 159. The header
    // notices give the offending byte in decimal, so a blank reads as 32 and "x" as 120. A starts
    // block given twice raises the valid count to 25 but fills no new row, and the notice still
    // appears because it goes by kind.
    const struct {
        const char* what;
        QByteArray bytes;
        DfgVariant variant;
        const char* notice;  // "" when the file reads without one
        int validBlocks;
        int rows;  // rows the file filled
    } cases[] = {
        {"no TAB after Sync", withByte(good, 12, ' '), DfgVariant::DatalogPage, " Unexpected Byte in header after Sync Block: 32", 25, 154},
        {"two header faults, one box", withByte(withByte(good, 25, 'x'), 130, ' '), DfgVariant::DatalogPage,
         " Unexpected Byte in header after rtc: 120\n Unexpected Byte in header (should be 0x1A): 32", 25, 154},
        {"LF ends the header", withByte(good, 131, '\n'), DfgVariant::DatalogPage, " Unexpected Byte in header (last byte): 10", 25, 154},
        {"no statistics block", withoutStatistics, DfgVariant::DatalogPage,
         "File loaded, but not a whole data log.  Event Blocks:128 (a whole log has 128)  Pointer Blocks:1 (a whole log has 1)  "
         "Starts Blocks:8 (a whole log has 8)  Torque Blocks:16 (a whole log has 16)  Statistics Blocks:0 (a whole log has 1)",
         24, 153},
        // The event blocks are counted over the range the whole log's figure counts (0x00-0x7F).
        {"further event blocks but no statistics", withoutStatistics + furtherEventBlocks, DfgVariant::DatalogPage,
         "File loaded, but not a whole data log.  Event Blocks:128 (a whole log has 128)  Pointer Blocks:1 (a whole log has 1)  "
         "Starts Blocks:8 (a whole log has 8)  Torque Blocks:16 (a whole log has 16)  Statistics Blocks:0 (a whole log has 1)",
         24, 159},
        {"cut inside the last record", good.left(good.size() - 5), DfgVariant::DatalogPage,
         "File loaded, but not a whole data log.  Event Blocks:128 (a whole log has 128)  Pointer Blocks:1 (a whole log has 1)  "
         "Starts Blocks:8 (a whole log has 8)  Torque Blocks:16 (a whole log has 16)  Statistics Blocks:0 (a whole log has 1)",
         24, 153},
        {"cut inside the last record, monitor", good.left(good.size() - 5), DfgVariant::EventMonitor, "", 24, 153},
        {"the first half of a download", good.left(kHeaderSize + 76 * kRecordSize), DfgVariant::DatalogPage,
         "File loaded, but not a whole data log.  Event Blocks:76  Pointer Blocks:0 (a whole log has 1)  "
         "Starts Blocks:0 (a whole log has 8)  Torque Blocks:0 (a whole log has 16)  Statistics Blocks:0 (a whole log has 1)",
         0, 76},
        {"a starts block twice in place of the statistics", withoutStatistics + good.mid(int(firstDecoded), kRecordSize),
         DfgVariant::DatalogPage,
         "File loaded, but not a whole data log.  Event Blocks:128 (a whole log has 128)  Pointer Blocks:1 (a whole log has 1)  "
         "Starts Blocks:8 (a whole log has 8)  Torque Blocks:16 (a whole log has 16)  Statistics Blocks:0 (a whole log has 1)",
         25, 153},
        {"header only", good.left(kHeaderSize), DfgVariant::DatalogPage,
         "File loaded, but not a whole data log.  Event Blocks:0  Pointer Blocks:0 (a whole log has 1)  "
         "Starts Blocks:0 (a whole log has 8)  Torque Blocks:0 (a whole log has 16)  Statistics Blocks:0 (a whole log has 1)",
         0, 0},
        {"header fault, monitor", withByte(good, 63, ' '), DfgVariant::EventMonitor, " Unexpected Byte in header after Datstr: 32", 25, 154},
        {"unknown block for the monitor", withByte(good, int(firstDecoded), char(0xC8)), DfgVariant::EventMonitor,
         "File not loaded, .dfg file bad data. Code: 200", 0, 129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = ParseDfg(c.bytes, name, c.variant);
        // Even "File not loaded" from the monitor comes with ok set: ok says the header was
        // accepted, and the message carries what went wrong later.
        EXPECT_TRUE(r.ok);
        if (*c.notice)
            EXPECT_EQ(r.message, QLatin1String(c.notice) + QStringLiteral("\nFile: ") + name);
        else
            EXPECT_EQ(r.message, QString());
        EXPECT_EQ(r.contents.validBlockCount, c.validBlocks);
        EXPECT_EQ(int(r.contents.present.count()), c.rows);
        // A file of header only fills no row; in every other case at least 76 event blocks were
        // read, so row 5 is there to compare.
        if (c.rows > 0) {
            EXPECT_EQ(r.contents.rows[5], store.Block[5]) << "the event blocks are kept";
        }
    }
    // The monitor keeps the record it stopped at in the row it names.
    const ReadResult stopped = ParseDfg(withByte(good, int(firstDecoded), char(0xC8)), name, DfgVariant::EventMonitor);
    // 0xC8 is the 200 of the notice, and this row is why that case counts 129 rows: 128 event
    // blocks plus the record that stopped the reader.
    EXPECT_TRUE(stopped.contents.present.test(0xC8));
    EXPECT_FALSE(stopped.contents.present.test(0xC1)) << "nothing after the unknown block is read";
}

// Follows the monitor from writing through reading to committing. Pointer {16, 3, 0} gives 3 + 2 =
// 5 event blocks, so rows 0x10 and 0x90 are not in the file, and what happens to them shows what
// the commit itself clears.
TEST_F(DfgFiles, EventMonitorVariantTakesItsOwnFields) {
    BlockStore store = demoStore();
    store.DatalogPointer = {16, 3, 0};
    const QString file = path("monitor.dfg");
    ASSERT_EQ(WriteDfgFile(file, demoHeader(), store, DfgVariant::EventMonitor).status, WriteResult::Status::Saved);
    EXPECT_EQ(readAll(file).size(), kHeaderSize + (5 + 26) * kRecordSize);
    const ReadResult r = ReadDfgFile(file, DfgVariant::EventMonitor);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.contents.pointerPresent);
    // The pointer comes from bytes 1 to 3 of block 0xE0, since byte 0 is the block's number. It is
    // not the DatalogPointer set above, which only chose the blocks to write.
    EXPECT_EQ(r.contents.pointer, (std::array<std::uint8_t, 3>{store.Block[0xE0][1], store.Block[0xE0][2], store.Block[0xE0][3]}));
    // The monitor has no count of decoded blocks: without 0xF0 the file still loads there.
    const QByteArray bytes = readAll(file);
    EXPECT_TRUE(ParseDfg(bytes.left(bytes.size() - kRecordSize), file, DfgVariant::EventMonitor).ok);
    // Committed, the monitor empties every row and takes the pointer; the page keeps rows 0-0x7F.
    BlockStore target;
    target.Block[0x10].fill(0x55);
    target.Block[0x90].fill(0x55);
    CommitBlocks(r.contents, target, DfgVariant::EventMonitor);
    EXPECT_EQ(target.Block[0x10], DataBlock{});
    EXPECT_EQ(target.DatalogPointer, r.contents.pointer);
    // Filled again because the monitor's commit has just emptied the rows; otherwise the page's
    // keeping of row 0x10 could not be seen.
    target.Block[0x10].fill(0x55);
    target.Block[0x90].fill(0x55);
    CommitBlocks(r.contents, target, DfgVariant::DatalogPage);
    EXPECT_EQ(target.Block[0x10][0], 0x55);
    EXPECT_EQ(target.Block[0x90], DataBlock{});
    // Rows that the file does hold are copied into the store, besides the clearing of the absent
    // ones.
    EXPECT_EQ(target.Block[0xC0], store.Block[0xC0]);
}

}  // namespace
