// The spool file: header bytes of both kinds, a round trip through the writer and the reader,
// a trailing piece, a full disk in the middle of a run, and seeded random input to the reader.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>

#include "app/pages/monitor/SpoolFile.h"
#include "tests/support/Bytes.h"

namespace {

using namespace SpoolFile;

SpoolHeader header(int type) {
    SpoolHeader h;
    h.softwareType = type;
    h.controlConfiguration = 0x00011800;
    h.relaySettings = {1, 2, 3, 4, 5, 6, 7, 8};
    h.clockSync.ClockCount = 123456;
    h.clockSync.setPCTime(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    return h;
}

SpoolHeader withPCTime(double pcTime) {
    SpoolHeader h = header(2);
    h.clockSync.PCTime = pcTime;
    return h;
}

SpoolRecord record(int n) {
    SpoolRecord r;
    for (int i = 0; i < SpoolRecord::kSize; ++i) r.byteAt(i) = std::uint8_t(n * 20 + i);
    return r;
}


class SpoolFileTest : public ::testing::Test {
protected:
    void TearDown() override { SpoolWriter::setDeviceFactory({}); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

TEST_F(SpoolFileTest, HeaderBytesByType) {
    const QByteArray type2 = HeaderBytes(header(2));
    ASSERT_EQ(type2.size(), 44);
    EXPECT_EQ(type2.left(12).toHex(), "5555555500180100" "01020304");
    EXPECT_EQ(type2.mid(16), header(2).clockSync.toFileBytes());
    EXPECT_EQ(HeaderBytes(header(3)).left(4).toHex(), "33333333");
    EXPECT_EQ(HeaderBytes(header(4)).left(4).toHex(), "aaaaaaaa");
    const QByteArray type1 = HeaderBytes(header(1));
    ASSERT_EQ(type1.size(), 40);
    EXPECT_EQ(type1.left(4).toHex(), "00180100") << "no magic: the control configuration comes first";
    EXPECT_EQ(HeaderBytes(header(0)).size(), 40);
}

TEST_F(SpoolFileTest, RoundTripOfBothHeaderKindsWithATrailingPiece) {
    for (const int type : {1, 2, 4}) {
        SCOPED_TRACE(type);
        const QString file = path("run.spl");
        QFile::remove(file);
        SpoolWriter writer;
        ASSERT_FALSE(writer.Open(file, header(type)));
        for (int n = 1; n <= 10; ++n) ASSERT_FALSE(writer.Append(record(n)));
        EXPECT_FALSE(writer.Close());
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("\x01", 1);  // one byte after the tenth record
        }
        SpoolReader reader;
        const auto opened = reader.Open(file);
        ASSERT_EQ(opened.status, SpoolReader::Status::Loaded) << opened.message.toStdString();
        EXPECT_EQ(reader.Header(), header(type == 0 ? 1 : type));
        EXPECT_EQ(reader.HeaderSize(), type == 1 ? 40 : 44);
        EXPECT_EQ(reader.RecordCount(), 10);
        SpoolRecord r;
        ASSERT_TRUE(reader.ReadRecord(3, r));
        EXPECT_EQ(r, record(3));
        ASSERT_TRUE(reader.ReadRecord(10, r));
        EXPECT_EQ(r, record(10));
        EXPECT_FALSE(reader.ReadRecord(11, r));
        EXPECT_FALSE(reader.ReadRecord(0, r));
    }
}

TEST_F(SpoolFileTest, RecordThreeOfATypeTwoFileLiesAtOffset84) {
    QByteArray bytes = HeaderBytes(header(2));
    for (int n = 1; n <= 3; ++n) bytes += record(n).toBytes();
    EXPECT_EQ(bytes.mid(84, 20), record(3).toBytes());
    QFile f(path("three.spl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    SpoolReader reader;
    ASSERT_EQ(reader.Open(f.fileName()).status, SpoolReader::Status::Loaded);
    SpoolRecord r;
    ASSERT_TRUE(reader.ReadRecord(3, r));
    EXPECT_EQ(r, record(3));
}

TEST_F(SpoolFileTest, MissingShortNamedAndTruncatedFiles) {
    SpoolReader reader;
    EXPECT_EQ(reader.Open(path("none.spl")).status, SpoolReader::Status::NoFile);
    EXPECT_EQ(reader.Open(QStringLiteral("a.spl")).status, SpoolReader::Status::NoFile);
    const struct {
        QByteArray bytes;
        int code;
    } cases[] = {{QByteArray("\x55\x55", 2), 102004},
                 {QByteArray("\x55\x55\x55\x55\x01", 5), 102006},
                 {QByteArray("\xAA\xAA\xAA\xAA\x01", 5), 102066},
                 {QByteArray(10, '\x01'), 102009},
                 {HeaderBytes(header(2)).left(43), 102010},
                 // A PC time that is no date is refused once, not at every record's time.
                 {HeaderBytes(withPCTime(std::nan(""))) + record(1).toBytes(), 102010},
                 {HeaderBytes(withPCTime(1e300)) + record(1).toBytes(), 102010},
                 {HeaderBytes(withPCTime(-1e300)) + record(1).toBytes(), 102010},
                 {HeaderBytes(withPCTime(std::numeric_limits<double>::infinity())), 102010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QFile f(path("short.spl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const auto opened = reader.Open(f.fileName());
        EXPECT_EQ(opened.status, SpoolReader::Status::Failed);
        EXPECT_EQ(opened.code, c.code);
        EXPECT_TRUE(opened.message.startsWith(QStringLiteral("File not loaded, please specify a .spl or .dfg file. Code:%1").arg(c.code)));
        EXPECT_TRUE(opened.message.contains(f.fileName()));
        EXPECT_FALSE(reader.IsOpen());
    }
    // A header and nothing else: no records.
    QFile f(path("empty.spl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(HeaderBytes(header(1)));
    f.close();
    ASSERT_EQ(reader.Open(f.fileName()).status, SpoolReader::Status::Loaded);
    EXPECT_EQ(reader.RecordCount(), 0);
}

// A new file holds each record as soon as it is written, so a crash keeps them. An earlier file
// of the chosen name stays as it was during the run and is replaced only by a run that wrote
// records; with no earlier file a run without records leaves a header-only file. Nothing else
// stays beside it.
TEST_F(SpoolFileTest, ANewFileGrowsAsRecordsComeAndAnEarlierOneIsReplacedOnlyByARunWithRecords) {
    const struct {
        bool earlier;
        int records;
        qint64 size;  // of the chosen file, during the run and after the close; 0: the earlier file
    } cases[] = {{true, 0, 0}, {true, 2, 0}, {false, 0, 44}, {false, 2, 44 + 2 * 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.earlier << " " << c.records);
        const QString file = path("run.spl");
        QFile::remove(file);
        if (c.earlier) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("an earlier run");
        }
        SpoolWriter writer;
        ASSERT_FALSE(writer.Open(file, header(2)));
        for (int n = 1; n <= c.records; ++n) ASSERT_FALSE(writer.Append(record(n)));
        if (c.size == 0)
            EXPECT_EQ(readAll(file), QByteArray("an earlier run")) << "during the run";
        else
            EXPECT_EQ(readAll(file).size(), c.size) << "during the run";
        EXPECT_FALSE(writer.Close());
        if (c.earlier && c.records == 0)
            EXPECT_EQ(readAll(file), QByteArray("an earlier run"));
        else
            EXPECT_EQ(readAll(file).size(), 44 + c.records * 20);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("run.spl")});
    }
}

// The files in the test folder other than the chosen one.
QStringList filesBeside(const QString& folder, const QString& chosen) {
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.removeAll(chosen);
    return names;
}

// A run that replaces a file writes its records beside it under a name made from the chosen one
// that still ends in ".spl": what a crash leaves there is found beside the earlier file and opens
// as a spool file with the records written so far.
TEST_F(SpoolFileTest, ARunReplacingAFileKeepsItsRecordsBesideItInASpoolFileNamedAfterIt) {
    const struct {
        const char* chosen;
        const char* besidePrefix;
    } cases[] = {{"run.spl", "run.unfinished-"}, {"RUN.SPL", "RUN.unfinished-"}, {"run.log", "run.log.unfinished-"}};
    for (const auto& [chosen, besidePrefix] : cases) {
        SCOPED_TRACE(chosen);
        const QString file = path(chosen);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("an earlier run");
        }
        auto writer = std::make_unique<SpoolWriter>();
        ASSERT_FALSE(writer->Open(file, header(2)));
        for (int n = 1; n <= 3; ++n) ASSERT_FALSE(writer->Append(record(n)));

        const QStringList beside = filesBeside(dir.path(), QLatin1String(chosen));
        ASSERT_EQ(beside.size(), 1) << beside.join(' ').toStdString();
        EXPECT_TRUE(beside[0].startsWith(QLatin1String(besidePrefix))) << beside[0].toStdString();
        EXPECT_TRUE(beside[0].endsWith(QStringLiteral(".spl"), Qt::CaseInsensitive)) << beside[0].toStdString();
        SpoolReader reader;
        ASSERT_EQ(reader.Open(dir.filePath(beside[0])).status, SpoolReader::Status::Loaded);
        EXPECT_EQ(reader.RecordCount(), 3);
        reader.Close();
        EXPECT_EQ(readAll(file), QByteArray("an earlier run")) << "until the run ends";

        EXPECT_FALSE(writer->Close());
        EXPECT_EQ(readAll(file).size(), 44 + 3 * 20);
        EXPECT_TRUE(filesBeside(dir.path(), QLatin1String(chosen)).isEmpty());
        QFile::remove(file);
    }
}

// The records go to the disk before the new file takes the earlier one's place. A device that
// takes the writes but cannot flush them (/dev/null refuses, as a failing disk does) leaves the
// earlier file as it was, with one message that names the file holding the run's records.
TEST_F(SpoolFileTest, RecordsThatCannotBeFlushedToTheDiskDoNotReplaceTheEarlierFile) {
    const QString file = path("run.spl");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier run");
    }
    SpoolWriter::setDeviceFactory([](const QString&) {
        auto device = std::make_unique<QFile>(QStringLiteral("/dev/null"));
        device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        return device;
    });
    SpoolWriter writer;
    ASSERT_FALSE(writer.Open(file, header(2)));
    for (int n = 1; n <= 2; ++n) ASSERT_FALSE(writer.Append(record(n)));
    const auto failure = writer.Close();

    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Unable to save the spool file ("))) << failure->toStdString();
    EXPECT_TRUE(failure->contains(QStringLiteral("An earlier file of that name is unchanged")));
    EXPECT_EQ(readAll(file), QByteArray("an earlier run"));
    const QStringList beside = filesBeside(dir.path(), QStringLiteral("run.spl"));
    ASSERT_EQ(beside.size(), 1);
    EXPECT_TRUE(failure->contains(QStringLiteral("the 2 records of this run are kept in ") + dir.filePath(beside[0])))
        << failure->toStdString();
    EXPECT_FALSE(writer.IsOpen());
}

// A file on a device that fills up: it takes `room` bytes and then refuses, as a full disk does.
class SpoolFullFile : public QFile {
public:
    SpoolFullFile(const QString& name, qint64 room) : QFile(name), room_(room) {
        open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        if (size() + len > room_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        return QFile::writeData(data, len);
    }

private:
    qint64 room_;
};

// A write that fails mid-run ends the writing with a message and keeps the records written
// before it: in the new file, or in the file that replaces the earlier one. A failure before any
// record leaves the earlier file as it was, and no new file.
TEST_F(SpoolFileTest, AFullDiskEndsTheWritingAndKeepsTheRecordsBeforeIt) {
    const struct {
        bool earlier;
        int room;       // records the device takes after the header
        QString kept;   // in the message
    } cases[] = {{false, 2, QStringLiteral("the 2 records received until then are saved")},
                 {true, 2, QStringLiteral("the 2 records received until then are saved")},
                 {true, 0, QStringLiteral("nothing was saved and the earlier file of that name is unchanged")},
                 {false, 0, QStringLiteral("nothing was saved")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.earlier << " " << c.room);
        const QString file = path("full.spl");
        QFile::remove(file);
        if (c.earlier) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("an earlier run");
        }
        const int room = c.room;
        SpoolWriter::setDeviceFactory([room](const QString& name) { return std::make_unique<SpoolFullFile>(name, 44 + room * 20); });
        SpoolWriter writer;
        ASSERT_FALSE(writer.Open(file, header(2)));
        for (int n = 1; n <= c.room; ++n) ASSERT_FALSE(writer.Append(record(n)));
        const auto failure = writer.Append(record(c.room + 1));
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->contains(QStringLiteral("No space left on device")));
        EXPECT_TRUE(failure->contains(file));
        EXPECT_TRUE(failure->contains(c.kept)) << failure->toStdString();
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_TRUE(writer.Append(record(9))) << "nothing more is written";
        EXPECT_FALSE(writer.Close());

        SpoolReader reader;
        if (c.room > 0) {
            ASSERT_EQ(reader.Open(file).status, SpoolReader::Status::Loaded);
            EXPECT_EQ(reader.RecordCount(), c.room);
            reader.Close();
        } else if (c.earlier) {
            EXPECT_EQ(readAll(file), QByteArray("an earlier run"));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  c.room > 0 || c.earlier ? QStringList{QStringLiteral("full.spl")} : QStringList{});
        SpoolWriter::setDeviceFactory({});
    }
}

TEST_F(SpoolFileTest, AFileThatCannotBeCreatedIsReported) {
    SpoolWriter writer;
    const auto failure = writer.Open(path("no/such/folder/run.spl"), header(1));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("run.spl")));
    EXPECT_FALSE(writer.IsOpen());
}

TEST_F(SpoolFileTest, RandomInputNeverReadsOutsideTheFile) {
    QRandomGenerator random(20260506);
    const QString file = path("random.spl");
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes(int(random.bounded(200)), '\0');
        for (char& b : bytes) b = char(random.bounded(256));
        if (round % 3 == 0 && bytes.size() >= 4) std::memcpy(bytes.data(), "\x55\x55\x55\x55", 4);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        SpoolReader reader;
        const auto opened = reader.Open(file);
        if (opened.status != SpoolReader::Status::Loaded) {
            EXPECT_EQ(opened.status, SpoolReader::Status::Failed);
            continue;
        }
        EXPECT_LE(reader.HeaderSize() + 20 * reader.RecordCount(), bytes.size());
        SpoolRecord r;
        for (qint64 i = 0; i <= reader.RecordCount() + 1; ++i) {
            const bool read = reader.ReadRecord(i, r);
            EXPECT_EQ(read, i >= 1 && i <= reader.RecordCount());
            if (read) {
                EXPECT_EQ(r.toBytes(), bytes.mid(reader.HeaderSize() + 20 * (i - 1), 20));
            }
        }
    }
}

}  // namespace
