// The stream processors: "BLOCK", "EPROM", "SPOOL", "FILE" and "LOGG", their
// edge cases, and the overflow rules that bound every staging buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/CommsState.h"
#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommsLog.h"
#include "app/comms/StreamProcessors.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/SpoolDefs.h"
#include "tests/support/Messages.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

using BlockDefsAndFuncs::BlockDat;
using BlockDefsAndFuncs::BlockStage;
using BlockDefsAndFuncs::BlockStageCount;

// Copies the whole block: the block number, 128 data bytes and a two-byte CRC, 131 bytes in all,
// so a comparison with testmsg::dataBlock also covers the number and the CRC.
QByteArray blockBytes(const DataBlock& block) { return QByteArray(reinterpret_cast<const char*>(block.data()), kDataBlockSize); }
// Copies the first n bytes of an array for comparison with a QByteArray. Nothing checks n against
// N, so the caller must keep n within the array.
template <std::size_t N>
QByteArray first(const std::array<std::uint8_t, N>& a, int n) {
    return QByteArray(reinterpret_cast<const char*>(a.data()), n);
}
// The processors take the length as a 16-bit value, so a test message must stay below 32768 bytes;
// a longer one would change value in this cast.
std::int16_t len(const QByteArray& b) { return std::int16_t(b.size()); }

// Googletest builds a new fixture for each test, so the log, the box recorder and the spool
// processor start fresh. The stages, counts and flags are globals that outlive a test, which is
// why SetUp has to reset them.
class StreamProcessors : public ::testing::Test {
protected:
    void SetUp() override {
        resetReceiveState();
        GlobalsAndDefs::reset();
        // The tests compare whole log lines with fixed text, so a time in front of a line would
        // break the equality.
        log.setShowTime(false);
        log.setScreenBufferSize(CommsLog::kMaxBufferSize);
        // As after the setting tool answered a request for a configuration: its "FILE" message
        // is awaited.
        ToolConfigurationAnswered(QStringLiteral("V205"));
    }
    // Adds one check to each test of this fixture: whatever a stream processor meets, it reports
    // through the log and raises no message box.
    void TearDown() override { EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(" | ").toStdString(); }

    // Skipping empty parts keeps the line end after the last entry from adding an empty string, so
    // an empty log gives an empty list. Calling last() on the result therefore needs at least one
    // logged line.
    QStringList lines() const { return log.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    // These helpers stand for one read from the port: the bytes of one call go in together with
    // their length. stee feeds the "FILE" stream and stdl the "LOGG" stream. Those two, block and
    // eeblock keep their progress in globals between calls, while spoolIn works on the buffer
    // inside the fixture's own processor.
    void block(const QByteArray& b) { ProcessBlockMsg(b, len(b), log); }
    void eeblock(const QByteArray& b) { ProcessEEBlockMsg(b, len(b), log); }
    void stee(const QByteArray& b) { ProcessSTEEMsg(b, len(b), log); }
    void stdl(const QByteArray& b) { ProcessSTDLMsg(b, len(b), log); }
    void spoolIn(const QByteArray& b) { spool.ProcessSpoolMsg(b, len(b), log); }

    MsgBoxRecorder boxes;
    CommsLog log;
    SpoolProcessor spool;
};

// --- "BLOCK" ---

TEST_F(StreamProcessors, TwoBlockMessagesInOneCallStoreBoth) {
    // Each message is 5 header bytes and 131 block bytes, so 272 bytes arrive at once. The
    // processor has to go on after the first block and find the second header at byte 136.
    block(testmsg::blockMsg(7, 1) + testmsg::blockMsg(9, 50));

    EXPECT_EQ(blockBytes(BlockDat.Block[7]), testmsg::dataBlock(7, 1));
    EXPECT_EQ(blockBytes(BlockDat.Block[9]), testmsg::dataBlock(9, 50));
    EXPECT_EQ(BlockDat.RxBlockCount, 2);
    EXPECT_EQ(BlockDat.RxBlockListCount, 2);
    EXPECT_EQ(BlockDat.RxBlockList[0], 7);
    EXPECT_EQ(BlockDat.RxBlockList[1], 9);
    EXPECT_FALSE(CommDef::BlockInProgress);
    EXPECT_TRUE(BlockDefsAndFuncs::BlockReceived);
    EXPECT_EQ(BlockStageCount, 0);
}

TEST_F(StreamProcessors, BlockArrivingAs60Plus60Plus16) {
    const QByteArray msg = testmsg::blockMsg(3, 9);
    block(msg.left(60));
    EXPECT_EQ(BlockStageCount, 55);  // the header is skipped
    EXPECT_TRUE(CommDef::BlockInProgress);
    block(msg.mid(60, 60));
    EXPECT_EQ(BlockStageCount, 115);
    EXPECT_TRUE(CommDef::BlockInProgress);
    EXPECT_FALSE(BlockDefsAndFuncs::BlockReceived);
    // The last 16 bytes bring the stage from 115 to 131, a whole block, and only then is it stored
    // under its number and counted.
    block(msg.mid(120));

    EXPECT_EQ(blockBytes(BlockDat.Block[3]), testmsg::dataBlock(3, 9));
    EXPECT_EQ(first(BlockStage, kDataBlockSize), testmsg::dataBlock(3, 9));  // stays for the CRC check
    EXPECT_EQ(BlockStageCount, 0);
    EXPECT_FALSE(CommDef::BlockInProgress);
    EXPECT_TRUE(BlockDefsAndFuncs::BlockReceived);
    EXPECT_EQ(BlockDat.RxBlockCount, 1);
}

TEST_F(StreamProcessors, ShortCallInTheMiddleOfABlockIsIgnored) {
    const QByteArray msg = testmsg::blockMsg(3);
    block(msg.left(60));
    block(msg.mid(60, 4));  // fewer than 5 bytes
    EXPECT_EQ(BlockStageCount, 55);
    EXPECT_TRUE(CommDef::BlockInProgress);

    // The next message's header is then staged as data.
    block(testmsg::blockMsg(4).left(60));
    EXPECT_EQ(BlockStageCount, 115);
    // The stage held 55 bytes, so the 60 new ones fill 55 to 114 and the header's five letters sit
    // at 55 to 59. While a block is in progress, no header is looked for.
    EXPECT_EQ(first(BlockStage, 60).mid(55), QByteArray("BLOCK"));
    EXPECT_EQ(BlockDat.RxBlockCount, 0);
}

TEST_F(StreamProcessors, HeaderFragmentAfterABlockIsDropped) {
    // The first 136 bytes complete block 5. The two that remain are too few for the five-letter
    // header, so they are neither staged nor allowed to set the in-progress flag again.
    block(testmsg::blockMsg(5) + "BL");

    EXPECT_EQ(blockBytes(BlockDat.Block[5]), testmsg::dataBlock(5, 0));
    EXPECT_EQ(BlockStageCount, 0);
    EXPECT_FALSE(CommDef::BlockInProgress);  // so the packet with "OCK" is not routed here
    EXPECT_TRUE(BlockDefsAndFuncs::BlockReceived);
}

TEST_F(StreamProcessors, The256thBlockNumberOverwritesEntry255) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int i = 0; i < 256; ++i) block(testmsg::blockMsg(std::uint8_t(i)));
    // The list count stops at 255. Block 254 is the 255th and brings it there, and block 255 is
    // then written at entry 255 without moving the count.
    EXPECT_EQ(BlockDat.RxBlockListCount, 255);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(BlockDat.RxBlockList[std::size_t(i)], i);

    block(testmsg::blockMsg(42));
    EXPECT_EQ(BlockDat.RxBlockListCount, 255);
    // With the count held at 255, a further block lands on the same last entry: 42 replaces 255
    // while entry 254 keeps its number. RxBlockCount has no such stop and goes on to 257.
    EXPECT_EQ(BlockDat.RxBlockList[255], 42);
    EXPECT_EQ(BlockDat.RxBlockList[254], 254);
    EXPECT_EQ(BlockDat.RxBlockCount, 257);
}

TEST_F(StreamProcessors, BlockPast1000StagedBytesStartsOver) {
    CommDef::BlockInProgress = true;
    BlockStageCount = 990;
    // 990 + 20 = 1010 passes the limit of 1000, so the count and the in-progress flag are both
    // cleared. Unlike the "EPROM", "SPOOL", "FILE" and "LOGG" overflows below, this one writes no
    // log line.
    block(QByteArray(20, 'x'));
    EXPECT_EQ(BlockStageCount, 0);
    EXPECT_FALSE(CommDef::BlockInProgress);
    EXPECT_EQ(BlockDat.RxBlockCount, 0);
    EXPECT_TRUE(log.text().isEmpty());

    block(testmsg::blockMsg(1));  // the next message is received cleanly
    EXPECT_EQ(blockBytes(BlockDat.Block[1]), testmsg::dataBlock(1, 0));
}

TEST_F(StreamProcessors, BlockCountLeftOutsideTheStageNeverWritesOutsideIt) {
    CommDef::BlockInProgress = true;
    BlockStageCount = 1501;
    block(QByteArray(136, 'x'));
    EXPECT_EQ(BlockStageCount, 0);
    EXPECT_FALSE(CommDef::BlockInProgress);
    // A negative count would place the bytes in front of the stage. The sum gives no warning,
    // since -3 + 136 = 133 is well under 1000, so the count itself has to be checked before it is
    // used as an index.
    BlockStageCount = -3;
    // The call before cleared this flag. It is raised again so that the negative count is met in
    // the middle of a block too, where the bytes go straight to the stage.
    CommDef::BlockInProgress = true;
    block(QByteArray(136, 'x'));
    EXPECT_EQ(BlockStageCount, 0);
    block(testmsg::blockMsg(2));
    EXPECT_EQ(blockBytes(BlockDat.Block[2]), testmsg::dataBlock(2, 0));
}

// --- "EPROM" ---

TEST_F(StreamProcessors, Eprom140BytesStoresTheBlockAndDropsTheExtraFour) {
    eeblock(testmsg::epromMsg(0x20, 7) + "abcd");

    EXPECT_EQ(blockBytes(EEPromDatDefs::BlockBuffer), testmsg::dataBlock(0x20, 7));
    EXPECT_FALSE(CommDef::EEBlockInProgress);
    EXPECT_TRUE(EEPromDatDefs::EEBlockReceived);
    // A count of 0 shows that "abcd" was not kept. Four bytes left in the stage would shift the
    // next block and spoil it.
    EXPECT_EQ(EEPromDatDefs::EEStageCount, 0);
}

TEST_F(StreamProcessors, EpromInTwoCallsAndExactly136) {
    const QByteArray msg = testmsg::epromMsg(1, 3);
    eeblock(msg.left(60));
    EXPECT_TRUE(CommDef::EEBlockInProgress);
    EXPECT_EQ(EEPromDatDefs::EEStageCount, 55);
    // 76 bytes follow the 55 already staged and make exactly 131, so the block completes with
    // nothing left over.
    eeblock(msg.mid(60));
    EXPECT_EQ(blockBytes(EEPromDatDefs::BlockBuffer), testmsg::dataBlock(1, 3));
    EXPECT_FALSE(CommDef::EEBlockInProgress);
    EXPECT_EQ(EEPromDatDefs::EEStageCount, 0);
}

TEST_F(StreamProcessors, EpromStageOverflowDropsLogsAndResets) {
    CommDef::EEBlockInProgress = true;
    EEPromDatDefs::EEStageCount = 200;
    eeblock(testmsg::epromMsg(9));  // 56 bytes fit, then the stage is full

    // The figure covers the whole loss, not just the bytes that found no room: 200 already staged
    // plus all 136 of this call, whose header counts as data because a message was in progress.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("EPROM stream overflow: 336 bytes dropped")});
    EXPECT_EQ(EEPromDatDefs::EEStageCount, 0);
    EXPECT_FALSE(CommDef::EEBlockInProgress);
    EXPECT_FALSE(EEPromDatDefs::EEBlockReceived);

    eeblock(testmsg::epromMsg(9, 4));
    EXPECT_EQ(blockBytes(EEPromDatDefs::BlockBuffer), testmsg::dataBlock(9, 4));
    EXPECT_TRUE(EEPromDatDefs::EEBlockReceived);
    EXPECT_FALSE(CommDef::EEBlockInProgress);
}

TEST_F(StreamProcessors, EpromCountLeftByAFileTransferOverflowsCleanly) {
    EEPromDatDefs::EEStageCount = 534;  // left outside the stage by other code
    eeblock(testmsg::epromMsg(9));
    // No message was in progress, so the 5 header bytes were skipped and 136 - 5 = 131 were lost.
    // The leftover 534 lies outside the stage, stands for no real bytes and is not added to the
    // figure.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("EPROM stream overflow: 131 bytes dropped")});
    EXPECT_EQ(EEPromDatDefs::EEStageCount, 0);
    eeblock(testmsg::epromMsg(9));
    EXPECT_TRUE(EEPromDatDefs::EEBlockReceived);
}

// --- "SPOOL" ---

TEST_F(StreamProcessors, SpoolFieldsGoToTheRecordByTheTable) {
    // No field of the message goes to PositionCount, so these marks must still be there after
    // decoding.
    SpoolDefs::SpoolDat.PositionCount = {0xA0, 0xA1, 0xA2};
    std::array<std::uint8_t, 17> f{};
    for (int i = 0; i < 17; ++i) f[std::size_t(i)] = std::uint8_t(100 + i);  // message byte 5 + i
    spoolIn(testmsg::spoolMsg(f));

    const SpoolRecord& r = SpoolDefs::SpoolDat;
    // Entry i is the record byte that receives message byte 5 + i. For example, i = 9 is message
    // byte 14 with value 109, and it goes to record byte 19. The table holds 3 to 19 once each,
    // and the 17 values all differ, so two exchanged fields would show.
    const std::array<int, 17> recordByte = {3, 4, 7, 8, 9, 10, 11, 5, 6, 19, 15, 14, 13, 12, 17, 16, 18};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(r.byteAt(recordByte[std::size_t(i)]), 100 + i) << "message byte " << 5 + i;
    EXPECT_EQ(r.PositionCount, (std::array<std::uint8_t, 3>{0xA0, 0xA1, 0xA2}));
    EXPECT_EQ(r.Temperature, 109);  // message byte 14 goes to the last byte
    EXPECT_EQ(r.LcdDigit1, 113);    // reversed display digits: byte 18 is digit 1
    EXPECT_TRUE(SpoolDefs::SpoolRecordWaiting);
    EXPECT_TRUE(SpoolDefs::SpoolMessageArrived);
    // This flag says less than the two above it. The tests below find it raised after a bad
    // checksum and after a short message as well, where SpoolMessageArrived stays false.
    EXPECT_TRUE(SpoolDefs::SpoolMessageSeen);
    EXPECT_TRUE(log.text().isEmpty());
    EXPECT_EQ(spool.SpoolBufferCount(), 0);
}

TEST_F(StreamProcessors, TwoSpoolMessagesIn46BytesBothWaitInOrder) {
    spoolIn(testmsg::spoolMsg(1) + testmsg::spoolMsg(60));

    // Both decoded in order: the record holds the second (message bytes 5, 6 and 12 are 60,
    // 61 and 67), and the first still waits for the monitor behind it, without a warning.
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 60);
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount1, 61);
    EXPECT_EQ(SpoolDefs::SpoolDat.PositionPercent, 67);
    EXPECT_TRUE(log.text().isEmpty());
    EXPECT_TRUE(SpoolDefs::SpoolRecordWaiting);
    EXPECT_EQ(spool.SpoolBufferCount(), 0);
    const std::vector<SpoolRecord> waiting = SpoolDefs::TakeRecords();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].ClockCount0, 1);
    // The newest record is held twice, in SpoolDat and at the end of the queue. Code that looks at
    // SpoolDat alone would miss the first of two messages that came in one call.
    EXPECT_EQ(waiting[1], SpoolDefs::SpoolDat);
}

TEST_F(StreamProcessors, SpoolWithBadChecksumChangesNothingButSeen) {
    // The fields of spoolMsg(5) run from 5 to 21, so 0x55 cannot come from the message and shows
    // that the record was left alone.
    SpoolDefs::SpoolDat.StatusA = 0x55;
    QByteArray msg = testmsg::spoolMsg(5);
    // A message is 5 header bytes, 17 fields and a checksum, 23 bytes in all, so byte 22 is the
    // checksum. Adding 1 always gives a different byte, even when it wraps.
    msg[22] = char(msg[22] + 1);
    spoolIn(msg);

    EXPECT_EQ(lines(), QStringList{QStringLiteral("Checksum Error")});
    EXPECT_EQ(SpoolDefs::SpoolDat.StatusA, 0x55);
    EXPECT_FALSE(SpoolDefs::SpoolRecordWaiting);
    EXPECT_FALSE(SpoolDefs::SpoolMessageArrived);
    EXPECT_TRUE(SpoolDefs::SpoolMessageSeen);
    EXPECT_EQ(spool.SpoolBufferCount(), 0);
}

TEST_F(StreamProcessors, ShortSpoolIsDiscarded) {
    spoolIn(testmsg::spoolMsg(5).left(10));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Short 'spool' message(10) in spool mode (discarded)")});
    EXPECT_EQ(spool.SpoolBufferCount(), 0);
    // The header alone raises this flag: 10 of the 23 bytes are enough to show that a spool
    // message came, though none of its fields are used.
    EXPECT_TRUE(SpoolDefs::SpoolMessageSeen);
    EXPECT_FALSE(SpoolDefs::SpoolMessageArrived);
}

TEST_F(StreamProcessors, BadChecksumLosesTheRestOfTheCallButKeepsEarlierMessages) {
    QByteArray bad = testmsg::spoolMsg(30);
    // Flips one bit in a field and leaves the checksum as it was, so the two no longer agree.
    bad[10] = char(bad[10] ^ 0x40);
    spoolIn(testmsg::spoolMsg(1) + bad + testmsg::spoolMsg(60));

    // The value is 1 and not 60: the third message is intact, but it is thrown away with
    // everything after the failed checksum.
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 1);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Checksum Error")});
    EXPECT_EQ(spool.SpoolBufferCount(), 0);
}

TEST_F(StreamProcessors, SpoolRemainderIsDroppedSoTheNextMessageDecodes) {
    spoolIn(testmsg::spoolMsg(1) + testmsg::spoolMsg(2).left(10));
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 1);
    // Ten bytes of the second message were left over. If they stayed, the next message would be
    // placed behind them and its header would not be at the start of the buffer. Dropping them
    // here logs nothing, unlike a short message that comes alone.
    EXPECT_EQ(spool.SpoolBufferCount(), 0);

    SpoolDefs::TakeRecords();  // the monitor took the record
    spoolIn(testmsg::spoolMsg(3));
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 3);
    EXPECT_TRUE(log.text().isEmpty());
}

TEST_F(StreamProcessors, SpoolCallPastTheBufferDropsCleanly) {
    QByteArray call;
    for (int i = 0; i < 10; ++i) call += testmsg::spoolMsg(std::uint8_t(10 * i));
    call += QByteArray(20, 'z');  // 250 bytes: 201 fit, eight whole messages
    spoolIn(call);

    // Eight messages take 184 bytes, and the ninth would end at byte 207, past the 201 that fit.
    // The last one decoded is therefore i = 7, whose first field is 70.
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 70);  // the eighth message
    const QStringList l = lines();
    ASSERT_FALSE(l.isEmpty());
    // 250 - 201 = 49. The 17 bytes of the ninth message that did fit are dropped as well, but they
    // are not part of this figure.
    EXPECT_EQ(l, QStringList{QStringLiteral("SPOOL stream overflow: 49 bytes dropped")});
    EXPECT_EQ(SpoolDefs::TakeRecords().size(), 8u) << "all eight wait for the monitor";
    EXPECT_EQ(spool.SpoolBufferCount(), 0);

    spoolIn(testmsg::spoolMsg(200));  // no pointer problem afterwards
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 200);
}

TEST_F(StreamProcessors, EachSpoolProcessorHasItsOwnBuffer) {
    // The two processors share SpoolDat and the record queue; the receive buffer and the log
    // passed in are their own. A message half received by one is therefore not disturbed by the
    // other.
    SpoolProcessor irda;
    CommsLog irdaLog;
    irda.ProcessSpoolMsg(testmsg::spoolMsg(1), 23, irdaLog);
    spoolIn(testmsg::spoolMsg(2));
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 2);
    EXPECT_EQ(irdaLog.text(), QString());
    EXPECT_TRUE(log.text().isEmpty());
    // The records wait in one queue, in the order the two windows received them.
    const std::vector<SpoolRecord> waiting = SpoolDefs::TakeRecords();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].ClockCount0, 1);
    EXPECT_EQ(waiting[1].ClockCount0, 2);
}

// --- "FILE" ---

QByteArray image512() {
    QByteArray image;
    // The values repeat after 256 bytes, so block 2 has the same data as block 0, and block 3 the
    // same as block 1. A test that exchanges such a pair changes the block numbers but not the
    // image.
    for (int i = 0; i < 512; ++i) image.append(char(std::uint8_t(i * 7 + 3)));
    return image;
}

TEST_F(StreamProcessors, File534BytesFillsTheWholeImage) {
    const QByteArray msg = testmsg::fileMsg(image512());
    ASSERT_EQ(msg.size(), kSTEEMsgLength);
    stee(msg);

    // The 524 bytes after the ten-byte header are four blocks of 131. The image takes the 128 data
    // bytes of each and leaves out the number and the CRC, which gives 512.
    EXPECT_EQ(first(EEPromDatDefs::EEPROMImage, 512), image512());
    // Here the blocks are kept as they came, with their numbers and CRCs.
    EXPECT_EQ(first(EEPromDatDefs::ToolFileImage, 524), msg.mid(10));
    EXPECT_EQ(first(EEPromDatDefs::ToolFileStage, 524), msg.mid(10));  // left in place
    EXPECT_TRUE(EEPromDatDefs::ToolEEReceived);
    EXPECT_FALSE(CommDef::ToolFileInProgress);
    EXPECT_EQ(EEPromDatDefs::ToolFileStageCount, 0);
}

TEST_F(StreamProcessors, FileInTwoCalls) {
    const QByteArray msg = testmsg::fileMsg(image512());
    stee(msg.left(300));
    EXPECT_TRUE(CommDef::ToolFileInProgress);
    EXPECT_FALSE(EEPromDatDefs::ToolEEReceived);
    // The first call staged 300 - 10 = 290 bytes. These 234 make 524, and only then are the blocks
    // checked and the image taken.
    stee(msg.mid(300));
    EXPECT_EQ(first(EEPromDatDefs::EEPROMImage, 512), image512());
    EXPECT_TRUE(EEPromDatDefs::ToolEEReceived);
}

TEST_F(StreamProcessors, FileAndEpromStageApart) {
    eeblock(testmsg::epromMsg(9).left(60));  // an "EPROM" message under way
    const std::int16_t epromStaged = EEPromDatDefs::EEStageCount;
    ASSERT_GT(epromStaged, 0);

    // The whole file passes while 55 "EPROM" bytes wait in their own stage. With a shared stage or
    // count, the file would start at 55 and the interrupted block could not be finished.
    stee(testmsg::fileMsg(image512()));
    EXPECT_TRUE(EEPromDatDefs::ToolEEReceived);
    EXPECT_EQ(first(EEPromDatDefs::EEPROMImage, 512), image512());
    EXPECT_EQ(EEPromDatDefs::EEStageCount, epromStaged) << "the file does not move the EPROM stream's count";
    EXPECT_TRUE(log.text().isEmpty());
}

TEST_F(StreamProcessors, FileStageOverflowDropsLogsAndResets) {
    EEPromDatDefs::ToolFileStageCount = 10;  // left by a broken transfer
    const QByteArray msg = testmsg::fileMsg(image512());
    stee(msg);  // 534 staged: more than 524, nothing stored, nothing reset
    // The header is skipped and 10 + 524 = 534. A count past 524 is not taken for a complete file,
    // and it is kept until the stage itself runs out.
    EXPECT_EQ(EEPromDatDefs::ToolFileStageCount, 534);
    EXPECT_TRUE(CommDef::ToolFileInProgress);
    EXPECT_FALSE(EEPromDatDefs::ToolEEReceived);
    EXPECT_TRUE(log.text().isEmpty());

    stee(msg);  // 7 bytes fit, the rest does not
    // The stage was at 534 with a file in progress, so the second message counts whole, header
    // included: 534 + 534 = 1068. The 7 bytes that fit are among those dropped.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("FILE stream overflow: 1068 bytes dropped")});
    EXPECT_EQ(EEPromDatDefs::ToolFileStageCount, 0);
    EXPECT_FALSE(CommDef::ToolFileInProgress);
    EXPECT_FALSE(EEPromDatDefs::ToolEEReceived);

    stee(msg);
    EXPECT_TRUE(EEPromDatDefs::ToolEEReceived);
    EXPECT_EQ(first(EEPromDatDefs::EEPROMImage, 512), image512());
}

// A block of the record this program sends into a tool slot: block number, 128 data bytes, the
// CRC of those 128 bytes alone.
QByteArray recordBlock(std::uint8_t number, const QByteArray& data128) {
    QByteArray b(1, char(number));
    b.append(data128);
    const std::uint16_t crc = testmsg::crc16(data128);
    // The CRC goes in low byte first, and the block comes to 1 + 128 + 2 = 131 bytes, the same
    // length as a data block. The two forms therefore lie at the same offsets and can be mixed in
    // one file.
    return b.append(char(crc & 0xFF)).append(char(crc >> 8));
}

// A "FILE" body of four blocks of image512(), block k in the form forms[k] ('D' data block, 'R'
// record block) and numbered numbers[k].
QByteArray fileBody(const char* forms, std::array<std::uint8_t, 4> numbers = {0, 1, 2, 3}) {
    QByteArray body;
    for (int k = 0; k < 4; ++k) {
        const QByteArray data = image512().mid(128 * k, 128);
        // The number is passed apart from the position k so that a block can be misnumbered and
        // still carry a matching CRC. Such a block fails on its number alone.
        body += forms[k] == 'R' ? recordBlock(numbers[std::size_t(k)], data) : testmsg::dataBlock(numbers[std::size_t(k)], data);
    }
    return body;
}

// The tool's configuration is taken when its four blocks, numbered 0-3 in order, each check in
// one of two forms: the data block (CRC over number and data) or the program's own record (CRC
// over the 128 image bytes). Anything else is refused, with memory as it was.
TEST_F(StreamProcessors, FileBlocksEachCheckInEitherForm) {
    // Takes the body by value and changes one bit of the copy, so the byte always differs from the
    // original and the caller's body stays whole.
    const auto spoiled = [](QByteArray body, int at) {
        body[at] = char(body[at] ^ 0x10);
        return body;
    };
    // Both pieces are read from the untouched body. Reading the second from out would pick up the
    // block just written there.
    const auto swapped = [](const QByteArray& body, int a, int b) {
        QByteArray out = body;
        out.replace(131 * a, 131, body.mid(131 * b, 131));
        return out.replace(131 * b, 131, body.mid(131 * a, 131));
    };
    const struct {
        const char* name;
        QByteArray body;
        // The position of the first block that fails, or -1 when all four check. With blocks 1 and
        // 2 exchanged it is 1, because the block numbered 2 is met at position 1.
        int firstBad;
    } cases[] = {
        {"data blocks", fileBody("DDDD"), -1},
        {"record blocks", fileBody("RRRR"), -1},
        {"data blocks, then record blocks", fileBody("DDRR"), -1},
        {"a record block among data blocks", fileBody("RDDD"), -1},
        {"data blocks, block 1 numbered 2", fileBody("DDDD", {0, 2, 2, 3}), 1},
        {"record blocks, block 3 numbered 7 (the number is not in their CRC)", fileBody("RRRR", {0, 1, 2, 7}), 3},
        {"data blocks, 1 and 2 swapped", swapped(fileBody("DDDD"), 1, 2), 1},
        {"record blocks, 0 and 3 swapped", swapped(fileBody("RRRR"), 0, 3), 0},
        {"data blocks, an image byte of block 3 spoiled", spoiled(fileBody("DDDD"), 131 * 3 + 40), 3},
        {"record blocks, an image byte of block 0 spoiled", spoiled(fileBody("RRRR"), 100), 0},
        {"record blocks, a CRC byte of block 2 spoiled", spoiled(fileBody("RRRR"), 131 * 2 + 130), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.body.size(), 524);
        // The check is asked directly first. The rest of the loop then sends the same body through
        // the processor and expects the same verdict.
        EXPECT_EQ(FirstBadToolFileBlock({reinterpret_cast<const std::uint8_t*>(c.body.constData()), 524}), c.firstBad);

        // The processor keeps the rule: the image and version together, or neither.
        resetReceiveState();
        // Fills memory with a mark, so a refused file that had copied even its good blocks would
        // show in the comparison below. The old version H001 does the same for the version.
        EEPromDatDefs::EEPROMImage.fill(0xEE);
        GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("H001");
        ToolConfigurationAnswered(QStringLiteral("V301"));
        stee(QByteArray("FILE") + QByteArray(6, '\0') + c.body);
        const bool taken = c.firstBad < 0;
        EXPECT_EQ(EEPromDatDefs::ToolEEReceived, taken);
        // Exactly one of the two flags is up after a complete file, so code that waits for the
        // configuration can tell a refusal from a message that has not come.
        EXPECT_EQ(EEPromDatDefs::ToolEERefused, !taken);
        EXPECT_EQ(first(EEPromDatDefs::EEPROMImage, 512), taken ? image512() : QByteArray(512, char(0xEE)));
        EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, taken ? QStringLiteral("V301") : QStringLiteral("H001"));
        if (!taken) {
            // The log belongs to the fixture and is not emptied between cases, so the lines of
            // earlier refusals are still there and only the last one belongs to this case.
            EXPECT_EQ(lines().last(), QStringLiteral("FILE block %1 failed its check: configuration not taken").arg(c.firstBad));
        }
    }
}

// The answer with its version and the "FILE" message with its image come in either order, and
// memory takes them together once both came; a message that no answered request awaits (it came
// after the wait gave up, or its request was not answered) changes nothing.
TEST_F(StreamProcessors, AToolConfigurationIsTakenWithItsAnswerWhicheverComesFirst) {
    const QByteArray msg = testmsg::fileMsg(image512());
    const struct {
        const char* name;
        // The case receives the arrival of the message as a function and decides when to call it,
        // before or after the answer. The same steps and checks then serve each order.
        std::function<void(const std::function<void()>& file)> run;
        bool taken;
    } cases[] = {
        {"answer, then message", [](const auto& file) { ToolConfigurationAnswered(QStringLiteral("V301")); file(); }, true},
        {"message, then answer", [](const auto& file) { file(); ToolConfigurationAnswered(QStringLiteral("V301")); }, true},
        {"message, no answer", [](const auto& file) { file(); ForgetToolConfiguration(); }, false},
        {"answer, wait given up, message late",
         [](const auto& file) {
             ToolConfigurationAnswered(QStringLiteral("V301"));
             // Giving up the wait also withdraws the answer, so the late message finds no request
             // that it could belong to.
             ForgetToolConfiguration();
             file();
         },
         false},
        {"message of an earlier request, then a new request answered",
         [](const auto& file) {
             file();
             // A new request discards the message that was held for an answer. Without this, the
             // new answer's version V301 would be joined to an image from the earlier request.
             AwaitToolConfiguration();
             ToolConfigurationAnswered(QStringLiteral("V301"));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetReceiveState();
        EEPromDatDefs::EEPROMImage.fill(0xEE);
        GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("H001");
        AwaitToolConfiguration();
        c.run([&] { stee(msg); });
        EXPECT_EQ(EEPromDatDefs::ToolEEReceived, c.taken);
        // A message that nothing awaits is not a refusal: its blocks are good, and this flag
        // reports failed checks.
        EXPECT_FALSE(EEPromDatDefs::ToolEERefused);
        EXPECT_EQ(first(EEPromDatDefs::EEPROMImage, 512), c.taken ? image512() : QByteArray(512, char(0xEE)));
        EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, c.taken ? QStringLiteral("V301") : QStringLiteral("H001"));
    }
}

// --- "LOGG" ---

QByteArray chunkData(std::uint8_t seed, int n = 8) {
    QByteArray d;
    for (int i = 0; i < n; ++i) d.append(char(std::uint8_t(seed + i)));
    return d;
}

TEST_F(StreamProcessors, LoggSequence1233AppendsThreeAndEnds) {
    // The number of data bytes in a chunk. The processor stages until it has this many, then
    // appends them to the receive buffer.
    CommDef::ToolExpectedLength = 8;
    CommDef::datawaiting = true;  // raised by the window at the "LOGG" header
    for (std::uint8_t s : {1, 2, 3}) {
        // Lowered before each chunk, so the check below proves that this chunk raised it and not
        // the one before.
        CommDef::ToolDLReceived = false;
        stdl(testmsg::loggMsg(s, chunkData(std::uint8_t(s * 16))));
        EXPECT_TRUE(CommDef::ToolDLReceived);
        EXPECT_EQ(CommDef::ToolLogLastSeq, s);
        EXPECT_FALSE(CommDef::ToolLogInProgress);
    }
    EXPECT_EQ(CommDef::ToolReceiveTotal, 24);
    EXPECT_EQ(first(CommDef::ToolReceiveBuffer, 24), chunkData(16) + chunkData(32) + chunkData(48));
    EXPECT_TRUE(CommDef::datawaiting);

    CommDef::ToolDLReceived = false;
    stdl(testmsg::loggMsg(3, chunkData(99)));  // the repeat ends the transfer
    // Number 3 equals the last one taken, so the data starting at 99 is not appended and the total
    // stays at 24. Lowering datawaiting is what tells the end of a transfer from one more chunk,
    // since ToolDLReceived goes up for both.
    EXPECT_EQ(CommDef::ToolReceiveTotal, 24);
    EXPECT_TRUE(CommDef::ToolDLReceived);
    EXPECT_FALSE(CommDef::datawaiting);
    EXPECT_FALSE(CommDef::ToolLogInProgress);
    EXPECT_EQ(CommDef::ToolLogCount, 0);
    EXPECT_TRUE(log.text().isEmpty());
}

TEST_F(StreamProcessors, LoggRestartAt1AfterATransferThatEndedOn1IsAccepted) {
    CommDef::ToolExpectedLength = 8;
    stdl(testmsg::loggMsg(1, chunkData(1)));  // a one-chunk transfer: it ended on 1
    EXPECT_EQ(CommDef::ToolLogLastSeq, 1);

    CommDef::ToolReceiveTotal = 0;  // the page starts a new transfer
    CommDef::ToolDLReceived = false;
    stdl(testmsg::loggMsg(1, chunkData(3)));  // 1 is never taken for a repeat
    EXPECT_EQ(CommDef::ToolReceiveTotal, 8);
    // The chunk was written from the start of the buffer, over the data of the earlier transfer,
    // because the append position is ToolReceiveTotal and that had been set to 0.
    EXPECT_EQ(first(CommDef::ToolReceiveBuffer, 8), chunkData(3));
    EXPECT_TRUE(CommDef::ToolDLReceived);
    EXPECT_EQ(CommDef::ToolLogLastSeq, 1);
}

TEST_F(StreamProcessors, LoggFirstChunkRepeatingTheLastNumberEndsAtOnce) {
    CommDef::ToolExpectedLength = 8;
    CommDef::ToolLogLastSeq = 5;  // the previous transfer ended on 5
    CommDef::datawaiting = true;
    stdl(testmsg::loggMsg(5, chunkData(1)));
    // The last number outlives its transfer. A new one whose first chunk carries that number, here
    // 5, is taken for a finished transfer and delivers nothing; number 1 is the exception tested
    // above.
    EXPECT_EQ(CommDef::ToolReceiveTotal, 0);
    EXPECT_TRUE(CommDef::ToolDLReceived);
    EXPECT_FALSE(CommDef::datawaiting);
}

TEST_F(StreamProcessors, LoggShortOfItsLengthWaitsForMore) {
    CommDef::ToolExpectedLength = 8;
    stdl(testmsg::loggMsg(2, chunkData(1, 5)));
    EXPECT_TRUE(CommDef::ToolLogInProgress);
    EXPECT_EQ(CommDef::ToolLogCount, 5);
    // The number is noted when the chunk is complete. With 5 of 8 bytes staged it stays at 0, so
    // the unfinished chunk does not yet count as received.
    EXPECT_EQ(CommDef::ToolLogLastSeq, 0);
    EXPECT_FALSE(CommDef::ToolDLReceived);
}

TEST_F(StreamProcessors, LoggPastTheEndOfTheDataLogDropsTheRest) {
    CommDef::ToolExpectedLength = 8;
    // Leaves room for 5 of the chunk's 8 bytes: those are stored, the total stops at the end of
    // the buffer, and 3 are reported as dropped.
    CommDef::ToolReceiveTotal = CommDef::kToolReceiveBufferSize - 5;
    stdl(testmsg::loggMsg(2, chunkData(40)));

    EXPECT_EQ(CommDef::ToolReceiveTotal, CommDef::kToolReceiveBufferSize);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(CommDef::ToolReceiveBuffer.data()) + CommDef::kToolReceiveBufferSize - 5, 5),
              chunkData(40, 5));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Setting tool data log full: 3 bytes dropped")});
    EXPECT_TRUE(CommDef::ToolDLReceived);
    EXPECT_FALSE(CommDef::ToolLogInProgress);
    EXPECT_EQ(CommDef::ToolLogCount, 0);
    // The chunk counts as received although part of it was lost, so the sequence moves on and a
    // repeat of number 2 would still end the transfer.
    EXPECT_EQ(CommDef::ToolLogLastSeq, 2);

    stdl(testmsg::loggMsg(3, chunkData(50)));  // full: all of it is dropped
    EXPECT_EQ(CommDef::ToolReceiveTotal, CommDef::kToolReceiveBufferSize);
    EXPECT_EQ(lines().last(), QStringLiteral("Setting tool data log full: 8 bytes dropped"));

    CommDef::ToolReceiveTotal = -4;  // a total outside the buffer leaves no room either
    stdl(testmsg::loggMsg(4, chunkData(60)));
    // The processor leaves the wrong total as it found it and writes nothing. Setting it back is
    // the page's task, as the next step shows.
    EXPECT_EQ(CommDef::ToolReceiveTotal, -4);

    CommDef::ToolReceiveTotal = 0;  // the page resets it: the next chunk is taken cleanly
    stdl(testmsg::loggMsg(5, chunkData(70)));
    EXPECT_EQ(CommDef::ToolReceiveTotal, 8);
    EXPECT_EQ(first(CommDef::ToolReceiveBuffer, 8), chunkData(70));
}

TEST_F(StreamProcessors, LoggChunkLargerThanItsStageDropsLogsAndResets) {
    CommDef::ToolExpectedLength = 600;
    stdl(testmsg::loggMsg(2, chunkData(0, 600)));
    // All 600 data bytes are reported, including those that had already fitted in the stage,
    // because an overflow discards the whole chunk. The receive buffer and its total are not
    // touched.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("LOGG stream overflow: 600 bytes dropped")});
    EXPECT_FALSE(CommDef::ToolLogInProgress);
    EXPECT_EQ(CommDef::ToolLogCount, 0);
    EXPECT_EQ(CommDef::ToolReceiveTotal, 0);
    EXPECT_FALSE(CommDef::ToolDLReceived);

    CommDef::ToolExpectedLength = 8;
    stdl(testmsg::loggMsg(3, chunkData(9)));
    EXPECT_EQ(CommDef::ToolReceiveTotal, 8);
    EXPECT_TRUE(CommDef::ToolDLReceived);
}

TEST_F(StreamProcessors, CountsLeftOutsideTheirStagesAreResetNotUsed) {
    EEPromDatDefs::EEStageCount = 300;
    CommDef::EEBlockInProgress = true;
    eeblock(QByteArray());  // nothing to stage: the count alone must not be trusted
    // The count is checked even when no bytes come. Otherwise 300 staged bytes would look like
    // more than a whole block of 131, though the stage cannot hold that many.
    EXPECT_EQ(EEPromDatDefs::EEStageCount, 0);
    EXPECT_FALSE(CommDef::EEBlockInProgress);
    EXPECT_FALSE(EEPromDatDefs::EEBlockReceived);

    CommDef::ToolExpectedLength = 8;
    CommDef::ToolLogInProgress = true;
    CommDef::ToolLogCount = 2000;
    stdl(testmsg::loggMsg(2, chunkData(1)));
    EXPECT_EQ(CommDef::ToolLogCount, 0);
    EXPECT_FALSE(CommDef::ToolLogInProgress);
    EXPECT_EQ(CommDef::ToolReceiveTotal, 0);
    // Only the bytes of this message are counted. The leftover 2000 is outside the stage and
    // stands for no real data, as with the "EPROM" count of 534 above.
    EXPECT_EQ(lines().last(), QStringLiteral("LOGG stream overflow: 14 bytes dropped"));

    CommDef::BlockInProgress = false;
    BlockStageCount = 32000;
    // A header with no data behind it stages nothing, yet the bad count is still cleared and no
    // block is stored.
    block(QByteArray("BLOCK"));
    EXPECT_EQ(BlockStageCount, 0);
    EXPECT_FALSE(CommDef::BlockInProgress);
    EXPECT_EQ(BlockDat.RxBlockCount, 0);
}

TEST_F(StreamProcessors, LoggWithoutASequenceNumberChangesNothing) {
    // The four header bytes are there but the sequence number is not. No chunk is started, so the
    // next message is still examined for its own header.
    stdl(QByteArray("LOGG"));
    EXPECT_FALSE(CommDef::ToolLogInProgress);
    EXPECT_FALSE(CommDef::ToolDLReceived);
}

}  // namespace
