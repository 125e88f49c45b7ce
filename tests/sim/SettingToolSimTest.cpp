// The simulated setting tool answers the explorer's requests, sends "FILE" and "LOGG" streams
// with the right layout, and takes configuration records and programs with their answers.
#include <gtest/gtest.h>

#include "sim/Crc16.h"
#include "sim/DataBlock.h"
#include "sim/SettingToolSim.h"
#include "tests/sim/SimTestSupport.h"

using namespace simtest;
using sim::SettingToolStore;
using sim::ToolConfiguration;

namespace {

// Makes a configuration whose image can be told from another seed's: byte i is i * 3 + seed, cut
// to eight bits, so with seed 5 byte 100 is 305 - 256 = 49. The version must have at least four
// characters; its closing zero is not copied.
ToolConfiguration configuration(const char* version, int seed) {
    ToolConfiguration c;
    std::copy_n(version, 4, c.version.begin());
    for (int i = 0; i < 512; ++i) c.image[std::size_t(i)] = std::uint8_t(i * 3 + seed);
    return c;
}

// Drives the tool with bytes and looks at what it writes. Both helpers clear the capture first, so
// their result belongs to that one call, and the single writes stay in out.writes for tests that
// care how the output was divided.
class SettingToolSimTest : public ::testing::Test {
protected:
    void SetUp() override { out.attach(tool); }
    QByteArray ask(std::uint8_t fn, std::uint8_t p6 = 0, std::uint8_t p7 = 0, std::uint8_t p8 = 0, std::uint8_t p9 = 0) {
        out.clear();
        tool.receive(toolRequest(fn, p6, p7, p8, p9));
        return out.all();
    }
    QByteArray send(const QByteArray& bytes) {
        out.clear();
        tool.receive(bytes);
        return out.all();
    }

    sim::SettingToolSim tool;
    // A reference into the tool, so it must be declared after it: members are initialised in the
    // order of declaration. Tests use it to set up files and to look at them without going through
    // the protocol.
    SettingToolStore& store = tool.store();
    Capture out;
};

TEST_F(SettingToolSimTest, StatusRequestsReportTheStore) {
    *store.configuration(1) = configuration("V205", 0);
    *store.configuration(10) = configuration("V205", 0);
    *store.datalog(2) = sim::ToolDatalog{configuration("V205", 0), {}};
    store.format = SettingToolStore::kServiceMode;
    store.status = SettingToolStore::kStatusError;
    // Slot n is bit n - 1. Configuration 1 gives 0x01, configuration 10 gives bit 9, which is 0x02
    // in the following byte, and datalog 2 gives the 0x02 at the end.
    EXPECT_EQ(ask(0x71), toolReply({0x59, 0x71, 0x01, 0x02, 0, 0x02}));
    // The format comes in the byte before the status; here both happen to be 0x02.
    EXPECT_EQ(ask(0x70), toolReply({0x59, 0x70, 0, 0x02, 0x02, 0}));
    EXPECT_EQ(ask(0x0B), toolReply({0x59, 0x0B, 'T', '1', '0', '0'}));
    EXPECT_EQ(ask(0x72), toolReply({0x59, 0x72, 0, 0, 0, 0})) << "no program";
    // A function the tool does not know is answered with status 0x2A, and its number and first
    // parameter are repeated.
    EXPECT_EQ(ask(0x44, 9), toolReply({0x2A, 0x44, 9, 0, 0, 0}));
}

TEST_F(SettingToolSimTest, FormatCommandErasesTheStoreOnlyWhenThePartitionChanges) {
    *store.configuration(3) = configuration("V205", 0);
    EXPECT_EQ(ask(0x80, 0, SettingToolStore::kServiceMode), toolReply({0x59, 0x80, 0, 0x02, 0, 0}));
    EXPECT_TRUE(*store.configuration(3)) << "a change of mode keeps the files";
    // The format value goes in the second parameter. Going from service mode to 1 changes the
    // partition, so this time the files are lost.
    ask(0x80, 0, 1);
    EXPECT_EQ(store.format, SettingToolStore::kProgramPartition);
    EXPECT_FALSE(*store.configuration(3));
    EXPECT_EQ(ask(0x01, 3), toolReply({0x3F, 0x01, 3, 0, 0, 0})) << "no files in the program partition";
}

TEST_F(SettingToolSimTest, ExtractConfigurationSendsTheVersionThenA534ByteFileMessage) {
    const ToolConfiguration c = configuration("V103", 5);
    *store.configuration(3) = c;
    ask(0x01, 3);
    ASSERT_EQ(out.writes.size(), 2);
    EXPECT_EQ(out.writes[0], toolReply({0x59, 0x01, 'V', '1', '0', '3'}));
    const QByteArray& file = out.writes[1];
    ASSERT_EQ(file.size(), 534);
    // The length is given because the header holds a zero byte. Ten header bytes and four blocks
    // of 131 make the 534.
    EXPECT_EQ(file.left(10), QByteArray("FILE\x00\x03V103", 10));
    for (int k = 0; k < 4; ++k) {
        const QByteArray block = file.mid(10 + 131 * k, 131);
        EXPECT_EQ(at(block, 0), k);
        EXPECT_TRUE(sim::dataBlockGood(block)) << "block " << k;
        // The image bytes start one past the block's start, behind the sequence byte.
        EXPECT_TRUE(std::equal(c.image.begin() + 128 * k, c.image.begin() + 128 * (k + 1),
                               reinterpret_cast<const std::uint8_t*>(block.constData()) + 1));
    }
    // Slots 0 and 11 lie outside the range 1 to 10, and slot 4 is empty; all three get the same
    // refusal, 0x3F.
    for (const std::uint8_t slot : {0, 4, 11}) EXPECT_EQ(ask(0x01, slot), toolReply({0x3F, 0x01, slot, 0, 0, 0}));
}

// Each block of a datalog comes as one chunk, without a reply frame; the last block is followed
// by a chunk of the same length repeating its sequence number, which ends the transfer.
struct LoggBlock {
    // Counts the data only, without the six bytes in front: "LOGG", the file number and the
    // sequence number.
    int length;
    std::uint8_t sequence;
    QByteArray data;
};

class ToolDatalogTest : public SettingToolSimTest {
protected:
    // Requests block n of file 1 and checks the chunk (and, for the last block, the end chunk).
    LoggBlock fetch(int n, bool last = false) {
        ask(0x03, 1, std::uint8_t(n));
        // The end chunk is not written with the last block but waits on the tool's timer. Firing
        // the timer by hand at its due time adds the chunk to the same capture without any real
        // waiting.
        if (last) {
            EXPECT_TRUE(tool.timerDue().has_value()) << "the end chunk follows after a gap";
            if (tool.timerDue()) tool.timerFired(*tool.timerDue());
        }
        const qsizetype expected = last ? 2 : 1;
        EXPECT_EQ(out.writes.size(), expected) << "block " << n;
        // An ASSERT cannot be used in a function that returns a value, so a wrong count leaves
        // here with an empty block (length 0) before writes that do not exist are indexed.
        if (out.writes.size() != expected) return {};
        const QByteArray& chunk = out.writes[0];
        EXPECT_TRUE(chunk.startsWith("LOGG"));
        EXPECT_EQ(at(chunk, 4), 1) << "file number";
        if (last) {
            const QByteArray& end = out.writes[1];
            EXPECT_EQ(end.size(), chunk.size()) << "the end chunk has the length the program cuts";
            EXPECT_EQ(end.left(6), chunk.left(6)) << "the end chunk repeats the sequence number";
        }
        return {int(chunk.size() - 6), at(chunk, 5), chunk.mid(6)};
    }
};

// The lengths follow from the file's size: 528 bytes, 131 for each data block and 4 at the end.
// For V103 that is 528 + 155 * 131 + 4 = 20837, sent as 528, then 39 chunks of 512, then 341. For
// V205 it is 29090: 528, 55 chunks of 512 and 402.
TEST_F(ToolDatalogTest, BlocksHaveTheProgramsLengthsByFormat) {
    struct Case {
        const char* version;
        int dataBlocks;
        int lastBlock;
        int lastLength;
    };
    for (const Case c : {Case{"V103", 155, 41, 341}, Case{"V205", 218, 57, 402}}) {
        const sim::ToolDatalog log{configuration(c.version, 1), SettingToolStore::makeDatalogData(c.dataBlocks, 777)};
        *store.datalog(1) = log;
        QByteArray all;
        for (int n = 1; n <= c.lastBlock; ++n) {
            const LoggBlock b = fetch(n, n == c.lastBlock);
            const int expected = n == 1 ? 528 : n == c.lastBlock ? c.lastLength : 512;
            ASSERT_EQ(b.length, expected) << c.version << " block " << n;
            EXPECT_EQ(b.sequence, n) << "the sequence number is the block number";
            all += b.data;
        }
        // The chunks joined in order must give the file back exactly, so nothing is lost or sent
        // twice where they meet.
        EXPECT_EQ(all, SettingToolStore::datalogBytes(log)) << c.version;
        EXPECT_EQ(all.left(4), QByteArray(c.version));
        // The block after the last is refused rather than sent empty.
        EXPECT_EQ(ask(0x03, 1, std::uint8_t(c.lastBlock + 1)), toolReply({0x3F, 0x03, 1, 0, 0, 0}));
    }
    EXPECT_EQ(ask(0x03, 2, 1), toolReply({0x3F, 0x03, 2, 0, 0, 0})) << "empty file";
}

TEST_F(ToolDatalogTest, ACutChunkCarriesItsHeaderAndAFewBytesOnly) {
    *store.datalog(1) = sim::ToolDatalog{configuration("V103", 1), SettingToolStore::makeDatalogData(155, 0)};
    // Block 3 is to be cut for its next two requests.
    tool.cutLogBlock(3, 2);
    for (int i = 0; i < 2; ++i) {
        ask(0x03, 1, 3);
        ASSERT_EQ(out.writes.size(), 1);
        // Six header bytes and only ten of data.
        EXPECT_EQ(out.writes[0].size(), 16);
    }
    EXPECT_EQ(fetch(3).length, 512) << "the third request gets the whole block";
}

TEST_F(ToolDatalogTest, FixedChunkLengthCutsTheFileAndPadsTheLastChunk) {
    const sim::ToolDatalog log{configuration("V205", 2), SettingToolStore::makeDatalogData(2, 9)};
    *store.datalog(1) = log;
    const QByteArray bytes = SettingToolStore::datalogBytes(log);  // 528 + 262 + 4 = 794
    // A fixed length replaces the usual division, the longer first chunk included. Of the 794
    // bytes the first chunk takes 400; the second has 394 left and is filled up with six zeros.
    tool.setLogChunkLength(400);
    EXPECT_EQ(fetch(1).data, bytes.left(400));
    const LoggBlock last = fetch(2, true);
    EXPECT_EQ(last.length, 400);
    EXPECT_EQ(last.data, bytes.mid(400) + QByteArray(6, '\0'));
    EXPECT_EQ(ask(0x03, 1, 3), toolReply({0x3F, 0x03, 1, 0, 0, 0}));
}

// The explorer's configuration record: "CONF", 0, slot, "D", version, four blocks whose CRC covers
// the 128 image bytes only.
QByteArray configRecord(std::uint8_t slot, const ToolConfiguration& c) {
    QByteArray record("CONF");
    record.append(char(0)).append(char(slot)).append('D').append(c.version.data(), 4);
    for (int k = 0; k < 4; ++k) {
        const QByteArray data(reinterpret_cast<const char*>(c.image.data()) + 128 * k, 128);
        // The sequence byte is left out of this CRC, unlike the blocks the tool sends, so
        // makeDataBlock cannot be used here.
        const std::uint16_t crc = sim::crc16(data);
        record.append(char(k)).append(data).append(char(crc & 0xFF)).append(char(crc >> 8));
    }
    return record;
}

TEST_F(SettingToolSimTest, UploadTakesTheConfigurationRecordAfterItsReply) {
    const ToolConfiguration c = configuration("V301", 7);
    EXPECT_EQ(ask(0x05, 4), toolReply({0x59, 0x05, 4, 0, 0, 0}));
    const QByteArray record = configRecord(4, c);
    // The 11 bytes in front of the blocks and four blocks of 131.
    ASSERT_EQ(record.size(), 535);
    // A record may arrive in pieces: the first 200 bytes are held without an answer until the rest
    // has come.
    EXPECT_TRUE(send(record.left(200)).isEmpty());
    send(record.mid(200));
    ASSERT_TRUE(*store.configuration(4));
    EXPECT_EQ(store.configuration(4)->value().image, c.image);
    EXPECT_EQ(store.configuration(4)->value().version, c.version);
    // Slot 4 is bit 3, hence 0x08.
    EXPECT_EQ(ask(0x71), toolReply({0x59, 0x71, 0x08, 0, 0, 0}));
    // The record came in two writes but is logged as one frame.
    EXPECT_EQ(tool.requestLog().size(), 3) << "request, record, table request";
    EXPECT_EQ(tool.requestLog()[1], record);
}

TEST_F(SettingToolSimTest, BadRecordIsDroppedAndSetsTheErrorBitUntilTheNextFormatCommand) {
    struct Case {
        const char* what;
        int byte;
    };
    // Byte 5 is the slot, which the flipped bit turns from 2 into 3, not the slot the upload was
    // opened for. Byte 100 lies in the image data of the first block, which runs from 12 to 139.
    // Byte 533 is the low CRC byte of the last block.
    for (const Case c : {Case{"wrong slot", 5}, Case{"image byte", 100}, Case{"CRC byte", 533}}) {
        QByteArray record = configRecord(2, configuration("V205", 0));
        record[c.byte] = char(at(record, c.byte) ^ 0x01);
        ask(0x05, 2);
        send(record);
        EXPECT_FALSE(*store.configuration(2)) << c.what;
        EXPECT_EQ(ask(0x70), toolReply({0x59, 0x70, 0, 0, 0x02, 0})) << c.what;
        // This clears the error bit, so that the next case starts without it and has to set it
        // itself.
        ask(0x80, 0, 0);
        EXPECT_EQ(ask(0x70), toolReply({0x59, 0x70, 0, 0, 0, 0})) << c.what;
    }
}

TEST_F(SettingToolSimTest, UploadNotFollowedByARecordReadsTheBytesAsRequestsAgain) {
    ask(0x05, 2);
    // The bytes do not begin with "CONF", so the tool stops waiting for a record and answers them
    // as an ordinary request.
    EXPECT_EQ(send(toolRequest(0x0B)), toolReply({0x59, 0x0B, 'T', '1', '0', '0'}));
    EXPECT_EQ(ask(0x05, 11), toolReply({0x3F, 0x05, 11, 0, 0, 0}));
}

class ToolProgramLoadTest : public SettingToolSimTest {
protected:
    // The head of a program chunk: "PROG" and the offset in three bytes, low byte first. Offsets
    // count from 1, so the second chunk of 512 starts at 513, sent as 01 02 00.
    static QByteArray prog(int offset) {
        return QByteArray("PROG") + char(offset & 0xFF) + char((offset >> 8) & 0xFF) + char(offset >> 16);
    }
    // Since 13 is odd, the bytes run through all 256 values before the pattern repeats.
    static QByteArray file(int size) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i) bytes[i] = char((i * 13) & 0xFF);
        return bytes;
    }
    // Asks for a load of this many bytes, the length in three bytes with the low one first: 1024
    // goes out as 00 04 00.
    QByteArray start(int length) {
        return ask(0x06, 0, std::uint8_t(length & 0xFF), std::uint8_t((length >> 8) & 0xFF), std::uint8_t(length >> 16));
    }
};

TEST_F(ToolProgramLoadTest, EachChunkIsAcknowledgedAndTheLastEndsTheLoad) {
    struct Case {
        int size;
        QList<int> chunks;
    };
    // The load ends when the announced length is reached, not at a short chunk: with 1024 bytes
    // the last chunk is a full 512 and must still bring "P-END".
    for (const Case& c : {Case{600, {512, 88}}, Case{1024, {512, 512}}, Case{5, {5}}}) {
        const QByteArray program = file(c.size);
        EXPECT_EQ(start(c.size), toolReply({0x59, 0x06, 0, 0, 0, 0}));
        int position = 0;
        for (int i = 0; i < c.chunks.size(); ++i) {
            const bool last = i + 1 == c.chunks.size();
            const QByteArray answer = send(prog(position + 1) + program.mid(position, c.chunks[i]));
            EXPECT_EQ(answer, last ? QByteArray("P-END") : QByteArray("P-OK ")) << c.size << " chunk " << i;
            position += c.chunks[i];
        }
        EXPECT_EQ(store.program, program);
        EXPECT_FALSE(tool.programLoadActive());
        const auto n = std::uint32_t(c.size);
        // The stored length comes back low byte first: 600 is 0x0258, sent as 58 02.
        EXPECT_EQ(ask(0x72), toolReply({0x59, 0x72, std::uint8_t(n), std::uint8_t(n >> 8), 0, 0}));
    }
}

TEST_F(ToolProgramLoadTest, LengthsOutsideTheStoreAreRefused) {
    // Nothing at all, one byte more than the store takes, and the largest length three bytes can
    // hold. The limit itself, 126976, is accepted below.
    for (const int length : {0, 126977, 0xFFFFFF}) {
        EXPECT_EQ(start(length), toolReply({0x59, 0x06, 0xFF, 0xFF, 0xFF, 0})) << length;
        EXPECT_FALSE(tool.programLoadActive());
    }
    EXPECT_EQ(start(126976), toolReply({0x59, 0x06, 0, 0, 0, 0}));
}

TEST_F(ToolProgramLoadTest, FaultsAreAnsweredWithProgramError) {
    EXPECT_EQ(send(prog(1)), QByteArray("P-ERR")) << "no load started";

    start(1024);
    // The first chunk must have offset 1. The head alone is enough for the refusal, which also
    // ends the load.
    EXPECT_EQ(send(prog(513)), QByteArray("P-ERR")) << "a chunk out of order";
    EXPECT_FALSE(tool.programLoadActive());

    store.program = "old";
    // Chunks are counted from 0 here, so the first is accepted and the second fails.
    tool.failProgramChunk(1);
    start(1024);
    EXPECT_TRUE(store.program.isEmpty()) << "a load erases the old program";
    EXPECT_EQ(send(prog(1) + file(512)), QByteArray("P-OK "));
    EXPECT_EQ(send(prog(513) + file(512)), QByteArray("P-ERR"));
    // The chunk that was accepted does not stay behind as part of a program.
    EXPECT_TRUE(store.program.isEmpty());
    EXPECT_FALSE(tool.programLoadActive());
}

}  // namespace
