// The receive ring and message cutter, as both link windows use it:
// header scan, stray bytes, modem messages, dispatch of every complete message, the ring's wrap
// and overflow, and the reset.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/CommsState.h"
#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommsLog.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/MessageCutter.h"
#include "app/comms/ModemDialling.h"
#include "app/comms/ReplyWait.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/SpoolDefs.h"
#include "tests/support/Messages.h"
#include "platform/EventWait.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

using BlockDefsAndFuncs::BlockDat;
using Cutter = MessageCutter;

QByteArray bytesOf(const DataBlock& block) { return QByteArray(reinterpret_cast<const char*>(block.data()), kDataBlockSize); }
std::array<std::uint8_t, 5> replyBytesOf(const QByteArray& reply) {
    std::array<std::uint8_t, 5> r{};
    for (int i = 0; i < 5; ++i) r[std::size_t(i)] = std::uint8_t(reply[6 + i]);
    return r;
}

class MessageCutterTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetReceiveState();
        ModemDialling::reset();
        CommDef::SpoolActive = true;
        log.setShowTime(false);
        log.setScreenBufferSize(CommsLog::kMaxBufferSize);
        cutter.setModemHook([this](const QByteArray& m) { modemMessages.push_back(m); });
    }
    void TearDown() override { EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(" | ").toStdString(); }

    QStringList lines() const { return log.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    // Modem answers, `length` bytes in all (at least 5), each CR LF, filler text, CR LF: bytes
    // that the cutter hands to the modem hook whole.
    static QByteArray modemAnswers(int length) {
        QByteArray bytes;
        while (length > 0) {
            int n = std::min(length, 1000);
            if (length - n > 0 && length - n < 5) n -= 5;  // the last answer needs 5 bytes too
            bytes += "\r\n" + QByteArray(n - 4, 'x') + "\r\n";
            length -= n;
        }
        return bytes;
    }
    QByteArray modemBytes() const {
        QByteArray all;
        for (const QByteArray& m : modemMessages) all += m;
        return all;
    }
    // Moves both ring positions to `position` with modem answers that the hook swallows.
    void moveRingTo(int position) {
        ASSERT_GE(position, 5);
        cutter.receive(modemAnswers(position));
        ASSERT_EQ(cutter.readIndex(), position);
        ASSERT_EQ(cutter.writeIndex(), position);
        modemMessages.clear();
    }

    MsgBoxRecorder boxes;
    CommsLog log;
    Cutter cutter{log, LogLabels::SerialLink};
    std::vector<QByteArray> modemMessages;
    std::optional<ExchangeWait> awaiting{std::in_place};  // a command waits for the replies handed in
};

// --- A reply cut at any point ---

struct Split {
    const char* name;
    std::vector<int> pieces;  // lengths of the arrivals
    int decodedAfter;         // index of the arrival that completes the reply
    std::vector<int> stateAfter;
};

class ReplySplits : public MessageCutterTest, public ::testing::WithParamInterface<Split> {};

TEST_P(ReplySplits, ReplyIsHandedOnWhenItsLastByteArrives) {
    const QByteArray reply = testmsg::actuatorReply(0x0B, {1, 2, 3, 4});
    const Split& split = GetParam();
    int at = 0;
    for (std::size_t i = 0; i < split.pieces.size(); ++i) {
        cutter.receive(reply.mid(at, split.pieces[i]));
        at += split.pieces[i];
        EXPECT_EQ(CommDef::datawaiting, int(i) >= split.decodedAfter) << "after arrival " << i;
        EXPECT_EQ(cutter.rxState(), split.stateAfter[i]) << "after arrival " << i;
    }
    EXPECT_EQ(at, 12);
    EXPECT_EQ(CommDef::ReplyBytes, replyBytesOf(reply));
    EXPECT_EQ(CommDef::ReplyEchoFunction, 0x0B);
    EXPECT_EQ(cutter.unreadCount(), 0);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("GET_SOFTWARE_VER 0B")});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplySplits,
    ::testing::Values(Split{"Split3Then9", {3, 9}, 1, {0, 0}},  // 3 unread: nothing examined
                      Split{"Split5Plus3Then4", {8, 4}, 1, {1, 0}},  // header recognised, 3 short
                      Split{"Split5Then3Then4", {5, 3, 4}, 2, {1, 1, 0}},
                      Split{"Whole", {12}, 0, {0}},
                      Split{"Split4Then1Then7", {4, 1, 7}, 2, {0, 1, 0}},
                      Split{"Split11Then1", {11, 1}, 1, {1, 0}},
                      Split{"ByteByByte", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 11, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0}}),
    [](const ::testing::TestParamInfo<Split>& info) { return std::string(info.param.name); });

// --- What the header scan does with each kind of arrival ---

TEST_F(MessageCutterTest, TwoRepliesInOneReadAreBothHandedOn) {
    cutter.receive(testmsg::actuatorReply(0x0B, {1, 2, 3, 4}) + testmsg::actuatorReply(0x20, {5, 6, 7, 8}));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("GET_SOFTWARE_VER 0B"), QStringLiteral("RETURN_CURRENT_TIME 20")}));
    EXPECT_EQ(CommDef::ReplyBytes, (std::array<std::uint8_t, 5>{0x20, 5, 6, 7, 8}));
    EXPECT_EQ(cutter.unreadCount(), 0);
    EXPECT_EQ(cutter.rxState(), 0);
}

TEST_F(MessageCutterTest, SettingToolReplyIsDecodedAsFromTheTool) {
    cutter.receive(testmsg::toolReply(0x01, {0, 0x34, 0x12, 0}));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("EXTRACT_SETTING_TOOL_EEPROM 01")});
    EXPECT_EQ(CommDef::ReplyData, (std::array<std::uint8_t, 3>{0x34, 0x12, 0}));
    EXPECT_TRUE(CommDef::datawaiting);
}

TEST_F(MessageCutterTest, StrayByteIsLoggedThenTheReplyIsRecognisedInTheSameRead) {
    cutter.receive("A" + testmsg::actuatorReply(0x0B));
    EXPECT_EQ(lines(), (QStringList{"%", "65", "GET_SOFTWARE_VER 0B"}));
    EXPECT_TRUE(CommDef::datawaiting);
    EXPECT_EQ(cutter.unreadCount(), 0);
}

TEST_F(MessageCutterTest, FewerThanFiveUnreadBytesAreNeverExamined) {
    cutter.receive("ABCD");
    EXPECT_TRUE(log.text().isEmpty());
    EXPECT_EQ(cutter.unreadCount(), 4);
    cutter.receive("E");
    EXPECT_EQ(lines(), (QStringList{"%", "65"}));
    EXPECT_EQ(cutter.unreadCount(), 4);
}

TEST_F(MessageCutterTest, SpoolWhileTheMonitorIsNotSpoolingIsLoggedAndDecoded) {
    CommDef::SpoolActive = false;
    cutter.receive(testmsg::spoolMsg(9));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Unexpected 'Spool' message in COMMS!")});
    EXPECT_TRUE(SpoolDefs::SpoolRecordWaiting);
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 9);

    CommDef::SpoolActive = true;
    SpoolDefs::SpoolRecordWaiting = false;
    cutter.receive(testmsg::spoolMsg(10));
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 10);
}

TEST_F(MessageCutterTest, IrDAWindowLogsTheShorterSpoolTextAndItsOwnLabels) {
    CommsLog irdaLog;
    Cutter irda(irdaLog, LogLabels::IrDALink);
    CommDef::SpoolActive = false;
    irda.receive(testmsg::spoolMsg(9) + testmsg::actuatorReply(0x3B));
    EXPECT_EQ(irdaLog.text(), QStringLiteral("Unexpected 'Spool' message!\r\nOPT_REQ_3B\r\n"));
    cutter.receive(testmsg::actuatorReply(0x3B));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("OPT_REQ_3B 3B")});
}

TEST_F(MessageCutterTest, WithBlockInProgressEarlierHeadersStillWinAndAnythingElseStartsABlock) {
    CommDef::BlockInProgress = true;
    cutter.receive(testmsg::actuatorReply(0x0B));
    EXPECT_TRUE(CommDef::datawaiting);
    EXPECT_EQ(cutter.rxState(), 0);

    cutter.receive(testmsg::spoolMsg(3));  // "SPOOL" is tested before "BLOCK"
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 3);

    // The continuation of a block: 136 bytes without a header. The processor stages them all
    // (it is in progress), stores the first 131 and drops the 5 behind them.
    const QByteArray body = testmsg::dataBlock(77, 5) + "xxxxx";
    cutter.receive(body.left(60));
    EXPECT_EQ(cutter.rxState(), Cutter::kBlock);
    EXPECT_EQ(cutter.unreadCount(), 60);
    cutter.receive(body.mid(60));
    EXPECT_EQ(bytesOf(BlockDat.Block[77]), testmsg::dataBlock(77, 5));
    EXPECT_FALSE(CommDef::BlockInProgress);
    EXPECT_TRUE(BlockDefsAndFuncs::BlockReceived);
    EXPECT_EQ(cutter.unreadCount(), 0);
}

// A "LOGG" header answers the tool's datalog request at once, before its body, while that request
// waits; a chunk that comes after its request gave up is still stored (the transfer's own waits
// take it), but raises no flag for the next command to take as its answer.
TEST_F(MessageCutterTest, LoggHeaderRaisesDatawaitingBeforeItsBodyWhileItsRequestWaits) {
    for (const bool waiting : {true, false}) {
        SCOPED_TRACE(waiting ? "its request waits" : "its request gave up");
        resetReceiveState();
        if (!waiting) awaiting.reset();
        CommDef::ToolExpectedLength = 8;
        CommDef::ReplyEchoFunction = 0x03;
        const QByteArray chunk = testmsg::loggMsg(1, "abcdefgh");
        cutter.receive(chunk.left(5));
        EXPECT_EQ(CommDef::datawaiting, waiting);
        EXPECT_EQ(CommDef::ReplyEchoFunction, waiting ? -1 : 0x03);
        EXPECT_EQ(cutter.rxState(), Cutter::kToolLog);
        EXPECT_EQ(CommDef::ToolReceiveTotal, 0);

        cutter.receive(chunk.mid(5));
        EXPECT_EQ(CommDef::ToolReceiveTotal, 8);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(CommDef::ToolReceiveBuffer.data()), 8), QByteArray("abcdefgh"));
        EXPECT_TRUE(CommDef::ToolDLReceived);
        EXPECT_EQ(cutter.rxState(), 0);
    }
}

TEST_F(MessageCutterTest, LoggLengthOutOfRangeIsCutToTheMessageBuffer) {
    CommDef::ToolExpectedLength = 2000;
    cutter.receive(testmsg::loggMsg(2, QByteArray(1100, 'd')));
    // 1025 bytes are one message (whose 1019 data bytes overflow the 541-byte stage); the other
    // 81 are stray bytes.
    EXPECT_EQ(lines().first(), QStringLiteral("LOGG stream overflow: 1019 bytes dropped"));
    EXPECT_EQ(lines().count(QStringLiteral("%")), 77);
    EXPECT_EQ(cutter.unreadCount(), 4);

    CommDef::ToolExpectedLength = -20;  // at least the header and the sequence number
    cutter.ResetCommsBuffers();
    cutter.receive(testmsg::loggMsg(4, ""));
    EXPECT_TRUE(CommDef::ToolDLReceived);
    EXPECT_EQ(CommDef::ToolLogLastSeq, 4);
    EXPECT_EQ(cutter.unreadCount(), 0);
}

TEST_F(MessageCutterTest, ProgramAcknowledgementsSetTheirFlags) {
    cutter.receive("P-OK P-ENDP-ERR");
    EXPECT_TRUE(CommDef::ToolChunkAck);
    EXPECT_TRUE(CommDef::ToolProgramDone);
    EXPECT_TRUE(CommDef::ToolProgramError);
    EXPECT_EQ(cutter.unreadCount(), 0);
    EXPECT_TRUE(log.text().isEmpty());
}

TEST_F(MessageCutterTest, FileMessageIsHandedOnWhole) {
    QByteArray image;
    for (int i = 0; i < 512; ++i) image.append(char(i));
    const QByteArray msg = testmsg::fileMsg(image);
    ToolConfigurationAnswered(QStringLiteral("V205"));  // the tool answered the request for it
    for (int at = 0; at < msg.size(); at += 100) cutter.receive(msg.mid(at, 100));
    EXPECT_TRUE(EEPromDatDefs::ToolEEReceived);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(EEPromDatDefs::EEPROMImage.data()), 512), image);
}

TEST_F(MessageCutterTest, IrDAWindowDoesNotReceiveTheSettingToolStreams) {
    CommsLog irdaLog;
    Cutter irda(irdaLog, LogLabels::IrDALink);
    CommDef::ToolExpectedLength = 8;
    CommDef::ToolLogInProgress = true;  // ignored by the IrDA link window
    irda.receive("LOGG" + QByteArray(1, '\x01') + "P-OK ");
    EXPECT_FALSE(CommDef::datawaiting);
    EXPECT_FALSE(CommDef::ToolChunkAck);
    EXPECT_EQ(irdaLog.text().count(QStringLiteral("%")), 6);  // "LOGG", 1, "P" dropped; "-OK " waits
    EXPECT_EQ(irda.unreadCount(), 4);
}

// --- Modem answers, which come at line speed in any number of pieces ---

struct ModemSplit {
    const char* name;
    // Lengths of the arrivals, repeated until the bytes are used up; -k takes all but the last k
    // bytes still to come.
    std::vector<int> pattern;
};

class ModemAnswerSplits : public MessageCutterTest, public ::testing::WithParamInterface<ModemSplit> {
protected:
    void feed(const QByteArray& bytes) {
        const std::vector<int>& pattern = GetParam().pattern;
        for (qsizetype at = 0, i = 0; at < bytes.size(); ++i) {
            const int p = pattern[std::size_t(i) % pattern.size()];
            const qsizetype n = p > 0 ? p : std::max<qsizetype>(1, bytes.size() - at + p);
            cutter.receive(bytes.mid(at, n));
            at += n;
        }
    }
};

// Each answer reaches the hook whole, once, and the reply behind it is decoded: nothing of the
// answer is taken for stray bytes, however the bytes were cut.
TEST_P(ModemAnswerSplits, EachAnswerIsHandedOverWholeOnce) {
    const std::vector<std::vector<QByteArray>> runs = {
        {"\r\nCONNECT 9600\r\n"},
        {"\r\nNO CARRIER\r\n"},
        {"\r\nBUSY\r\n"},
        {"\r\nOK\r\n"},
        {"\r\nRING\r\n", "\r\nCONNECT 9600\r\n"},  // an answered call: two answers back to back
    };
    for (const std::vector<QByteArray>& answers : runs) {
        SCOPED_TRACE(answers.back().toStdString());
        modemMessages.clear();
        log.clear();
        CommDef::datawaiting = false;
        QByteArray bytes;
        for (const QByteArray& answer : answers) bytes += answer;
        feed(bytes + testmsg::actuatorReply(0x0B));
        EXPECT_EQ(modemMessages, answers);
        EXPECT_EQ(lines(), QStringList{QStringLiteral("GET_SOFTWARE_VER 0B")});
        EXPECT_TRUE(CommDef::datawaiting);
        EXPECT_EQ(cutter.unreadCount(), 0);
        EXPECT_EQ(cutter.rxState(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ModemAnswerSplits,
                         ::testing::Values(ModemSplit{"ByteByByte", {1}}, ModemSplit{"TwoAtATime", {2}},
                                           ModemSplit{"ThreeThenFive", {3, 5}}, ModemSplit{"OpeningCrLfAlone", {2, 100}},
                                           ModemSplit{"FiveThenTheRest", {5, 100}},
                                           ModemSplit{"ClosingLfAlone", {-13, 1, 100}},
                                           ModemSplit{"Whole", {1000}}),
                         [](const ::testing::TestParamInfo<ModemSplit>& info) { return std::string(info.param.name); });

// An answer whose closing CR LF never comes is handed over, as it stands, once the line has been
// quiet for the wait, with events running; not at once, which would cut an answer still coming.
TEST_F(MessageCutterTest, AnswerWithoutItsClosingCrLfIsHandedOverAfterTheQuietWait) {
    QElapsedTimer sinceLastByte;
    cutter.receive("\r\nCONNECT");
    cutter.receive(" 9600");
    sinceLastByte.start();
    EXPECT_TRUE(modemMessages.empty());
    EXPECT_EQ(cutter.rxState(), Cutter::kModemMessage);

    // The bound only catches a wait that never ends; a loaded machine makes it later, never earlier.
    ASSERT_TRUE(platform::PumpEvents(20000, [this] { return !modemMessages.empty(); }));
    EXPECT_GE(sinceLastByte.elapsed(), ModemDialling::timings().unendedAnswerMs - 1);
    EXPECT_EQ(modemMessages, std::vector<QByteArray>{"\r\nCONNECT 9600"});
    EXPECT_EQ(cutter.unreadCount(), 0);
    EXPECT_EQ(cutter.rxState(), 0);
    EXPECT_TRUE(log.text().isEmpty());

    // The cutter is back at the header scan.
    cutter.receive(testmsg::actuatorReply(0x0B));
    EXPECT_TRUE(CommDef::datawaiting);
}

// An answer that runs on without a closing CR LF is handed over at the longest message's length,
// so it holds no more of the ring than a message with a header does.
TEST_F(MessageCutterTest, AnswerWithoutAnEndIsHandedOverAtTheLongestMessagesLength) {
    const QByteArray endless = "\r\n" + QByteArray(Cutter::kMaxMessageLength + 10, 'x');
    cutter.receive(endless);
    EXPECT_EQ(modemMessages, std::vector<QByteArray>{endless.left(Cutter::kMaxMessageLength)});
    EXPECT_EQ(lines().count(QStringLiteral("%")), 8) << "the rest is stray; 4 wait to be examined";
    EXPECT_EQ(cutter.unreadCount(), 4);
}

// Line breaks in front of a reply are stray: they are logged as such and the reply is decoded,
// whether they came with it or before it.
TEST_F(MessageCutterTest, ReplyBehindStrayLineBreaksIsDecoded) {
    const QByteArray reply = testmsg::actuatorReply(0x0B, {1, 2, 3, 4});
    const struct {
        const char* name;
        std::vector<QByteArray> arrivals;
        QStringList strays;
    } cases[] = {
        {"with the reply", {"\r\n" + reply}, {"%", "13", "%", "10"}},
        {"before the reply", {"\r\n", reply.left(4), reply.mid(4)}, {"%", "13", "%", "10"}},
        {"two line breaks", {"\r\n\r", "\n" + reply}, {"%", "13", "%", "10", "%", "13", "%", "10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        CommDef::datawaiting = false;
        for (const QByteArray& arrival : c.arrivals) cutter.receive(arrival);
        EXPECT_TRUE(CommDef::datawaiting);
        EXPECT_EQ(CommDef::ReplyBytes, replyBytesOf(reply));
        EXPECT_EQ(lines(), c.strays + QStringList{QStringLiteral("GET_SOFTWARE_VER 0B")});
        EXPECT_TRUE(modemMessages.empty());
        EXPECT_EQ(cutter.unreadCount(), 0);
    }
}

TEST_F(MessageCutterTest, ModemMessageGoesToTheHookAndEmptiesTheRing) {
    cutter.receive("\r\nOK\r\n");
    ASSERT_EQ(modemMessages.size(), 1u);
    EXPECT_EQ(modemMessages[0], QByteArray("\r\nOK\r\n"));
    EXPECT_EQ(cutter.unreadCount(), 0);
    EXPECT_EQ(cutter.readIndex(), cutter.writeIndex());
    EXPECT_TRUE(log.text().isEmpty());
}

TEST_F(MessageCutterTest, ModemMessageEndsAtItsClosingCrLfAndAReplyBehindItIsDecoded) {
    cutter.receive("\r\nOK\r\n" + testmsg::actuatorReply(0x0B));
    EXPECT_EQ(modemMessages, std::vector<QByteArray>{"\r\nOK\r\n"});
    EXPECT_TRUE(CommDef::datawaiting);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("GET_SOFTWARE_VER 0B")});
    EXPECT_EQ(cutter.unreadCount(), 0);
}

TEST_F(MessageCutterTest, WithoutAModemHookModemBytesAreDropped) {
    Cutter bare(log, LogLabels::SerialLink);
    bare.receive("\r\nRING\r\n");
    EXPECT_EQ(bare.unreadCount(), 0);
    EXPECT_TRUE(log.text().isEmpty());
}

TEST_F(MessageCutterTest, ModemHookMayReceiveAgainFromInside) {
    // A redial inside the modem handling lets events run: a reply arriving meanwhile is cut and
    // decoded by the nested receive.
    cutter.setModemHook([this](const QByteArray& m) {
        modemMessages.push_back(m);
        cutter.receive(testmsg::actuatorReply(0x0B, {9, 9, 9, 9}));
        EXPECT_TRUE(CommDef::datawaiting);
    });
    cutter.receive("\r\nCONNECT\r\n");
    cutter.receive(testmsg::actuatorReply(0x20));
    EXPECT_EQ(modemMessages.size(), 1u);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("GET_SOFTWARE_VER 0B"), QStringLiteral("RETURN_CURRENT_TIME 20")}));
    EXPECT_EQ(cutter.unreadCount(), 0);
}

TEST_F(MessageCutterTest, DebugDumpsEachMessageBeforeItIsHandedOn) {
    log.setDebug(true);
    cutter.receive(testmsg::actuatorReply(0x0B, {1, 2, 3, 4}) + "P-OK ");
    const QByteArray reply = testmsg::actuatorReply(0x0B, {1, 2, 3, 4});
    const QString sum = QString::asprintf("%02X ", unsigned(std::uint8_t(reply[11])));
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Rx Buffer Length:12 : 5A 52 32 30 31 59 0B 01 02 03 04 ") + sum,
                                    QStringLiteral("GET_SOFTWARE_VER 0B"),
                                    QStringLiteral("Rx Buffer Length:5 : 50 2D 4F 4B 20 ")}));
}

TEST_F(MessageCutterTest, RxLampHookLightsOnEveryArrival) {
    int lamps = 0;
    cutter.setRxLampHook([&] { ++lamps; });
    cutter.receive("ZR2");
    cutter.receive("");
    EXPECT_EQ(lamps, 2);
}

// --- Every complete message of one read ---

TEST_F(MessageCutterTest, EveryCompleteMessageOfOneReadIsDispatched) {
    const QByteArray read = testmsg::actuatorReply(0x2A) + testmsg::blockMsg(1, 10) + testmsg::blockMsg(2, 20) +
                            testmsg::spoolMsg(4) + testmsg::epromMsg(0x30, 7) + "P-END" + testmsg::blockMsg(3).left(50);
    cutter.receive(read);

    EXPECT_TRUE(CommDef::datawaiting);
    EXPECT_EQ(CommDef::ReplyBytes[0], 0x2A);
    EXPECT_EQ(bytesOf(BlockDat.Block[1]), testmsg::dataBlock(1, 10));
    EXPECT_EQ(bytesOf(BlockDat.Block[2]), testmsg::dataBlock(2, 20));
    EXPECT_EQ(BlockDat.RxBlockCount, 2);
    EXPECT_TRUE(SpoolDefs::SpoolRecordWaiting);
    EXPECT_EQ(bytesOf(EEPromDatDefs::BlockBuffer), testmsg::dataBlock(0x30, 7));
    EXPECT_TRUE(CommDef::ToolProgramDone);
    // The third block waits for its rest.
    EXPECT_EQ(cutter.rxState(), Cutter::kBlock);
    EXPECT_EQ(cutter.unreadCount(), 50);
    cutter.receive(testmsg::blockMsg(3).mid(50));
    EXPECT_EQ(BlockDat.RxBlockCount, 3);
    EXPECT_EQ(cutter.unreadCount(), 0);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("START_DATALOG_BLOCK_MODE 2A")});
}

TEST_F(MessageCutterTest, IrDAPacketsOf60BytesCarryAStreamWhole) {
    CommsLog irdaLog;
    Cutter irda(irdaLog, LogLabels::IrDALink);
    QByteArray stream = testmsg::actuatorReply(0x2A);
    for (int n = 0; n < 5; ++n) stream += testmsg::blockMsg(std::uint8_t(n), std::uint8_t(n * 3));
    stream += testmsg::actuatorReply(0x0B);
    for (int at = 0; at < stream.size(); at += 60) irda.receive(stream.mid(at, 60));

    EXPECT_EQ(BlockDat.RxBlockCount, 5);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(bytesOf(BlockDat.Block[std::size_t(n)]), testmsg::dataBlock(std::uint8_t(n), std::uint8_t(n * 3)));
    EXPECT_EQ(CommDef::ReplyBytes[0], 0x0B);
    EXPECT_EQ(irda.unreadCount(), 0);
}

// --- The ring ---

struct Wrap {
    int position;
    const char* kind;
};

class RingWrap : public MessageCutterTest, public ::testing::WithParamInterface<Wrap> {};

TEST_P(RingWrap, MessageStraddlingTheRingEndIsCopiedInOrder) {
    moveRingTo(GetParam().position);
    if (std::string(GetParam().kind) == "reply") {
        const QByteArray reply = testmsg::actuatorReply(0x0B, {0x11, 0x22, 0x33, 0x44});
        cutter.receive(reply);
        EXPECT_TRUE(CommDef::datawaiting);
        EXPECT_EQ(CommDef::ReplyBytes, replyBytesOf(reply));
    } else {
        cutter.receive(testmsg::blockMsg(200, 17));
        EXPECT_EQ(bytesOf(BlockDat.Block[200]), testmsg::dataBlock(200, 17));
    }
    EXPECT_EQ(cutter.unreadCount(), 0);
    EXPECT_LT(cutter.writeIndex(), GetParam().position);  // the write position wrapped
    EXPECT_EQ(cutter.readIndex(), cutter.writeIndex());
}

INSTANTIATE_TEST_SUITE_P(Table, RingWrap,
                         ::testing::Values(Wrap{10235, "reply"}, Wrap{10236, "reply"}, Wrap{10238, "reply"},
                                           Wrap{10239, "reply"}, Wrap{10200, "block"}, Wrap{10238, "block"}));

TEST_F(MessageCutterTest, HeaderStraddlingTheRingEndIsRecognised) {
    moveRingTo(10238);
    cutter.receive("ZR2");
    EXPECT_EQ(cutter.unreadCount(), 3);
    cutter.receive("01");
    EXPECT_EQ(cutter.rxState(), Cutter::kActuatorReply);
}

TEST_F(MessageCutterTest, OverflowDropsTheOldestUnreadBytesAndTheHeaderWaitingForThem) {
    cutter.receive(QByteArray("ZR201") + "abc");  // a reply waits for 4 more bytes
    ASSERT_EQ(cutter.rxState(), Cutter::kActuatorReply);

    // 4 over the ring: "ZR20" goes, the recognition with it; "1abc" are then stray bytes.
    const QByteArray answers = modemAnswers(Cutter::kRingSize - 4);
    cutter.receive(answers);
    EXPECT_EQ(lines(), (QStringList{"Receive buffer overflow: 4 bytes dropped", "%", "49", "%", "97", "%", "98", "%", "99"}));
    EXPECT_EQ(modemBytes(), answers);
    EXPECT_EQ(cutter.unreadCount(), 0);
    EXPECT_EQ(cutter.rxState(), 0);

    cutter.receive(testmsg::actuatorReply(0x0B));
    EXPECT_TRUE(CommDef::datawaiting);
}

TEST_F(MessageCutterTest, ArrivalLongerThanTheRingKeepsItsLastBytes) {
    cutter.receive("ZR2");  // three unread bytes
    const QByteArray arrival = QByteArray(60, 'j') + modemAnswers(Cutter::kRingSize);
    cutter.receive(arrival);
    EXPECT_EQ(lines(), QStringList{"Receive buffer overflow: 63 bytes dropped"});
    EXPECT_EQ(modemBytes(), arrival.right(Cutter::kRingSize));
    EXPECT_EQ(cutter.unreadCount(), 0);
}

TEST_F(MessageCutterTest, ArrivalThatJustFitsDropsNothing) {
    cutter.receive("ZR2");
    cutter.receive(modemAnswers(Cutter::kRingSize - 3));  // 10240 unread at once
    EXPECT_EQ(lines(), (QStringList{"%", "90", "%", "82", "%", "50"}));
    EXPECT_EQ(modemBytes().size(), Cutter::kRingSize - 3);
}

TEST_F(MessageCutterTest, ResetEmptiesTheRingAndForgetsTheRecognisedHeader) {
    cutter.receive(QByteArray("BLOCK") + "some");
    ASSERT_EQ(cutter.rxState(), Cutter::kBlock);
    cutter.ResetCommsBuffers();
    EXPECT_EQ(cutter.rxState(), 0);
    EXPECT_EQ(cutter.unreadCount(), 0);
    EXPECT_EQ(cutter.readIndex(), 0);
    EXPECT_EQ(cutter.writeIndex(), 0);

    // Not swallowed as the body of the stale block.
    cutter.receive(testmsg::actuatorReply(0x0B));
    EXPECT_TRUE(CommDef::datawaiting);
    EXPECT_EQ(BlockDat.RxBlockCount, 0);
}

TEST_F(MessageCutterTest, ANewCutterStartsClean) {
    cutter.receive(QByteArray("EPROM") + "x");
    Cutter fresh(log, LogLabels::SerialLink);  // a new load of the window
    EXPECT_EQ(fresh.rxState(), 0);
    EXPECT_EQ(fresh.unreadCount(), 0);
    fresh.receive(testmsg::actuatorReply(0x0B));
    EXPECT_TRUE(CommDef::datawaiting);
}

// --- A message whose bytes stop coming ---

// The stream messages, each with the flag that says it was taken whole.
struct StreamRow {
    const char* name;
    QByteArray message;
    std::function<bool()> taken;
};

std::vector<StreamRow> streamRows() {
    QByteArray image(512, '\0');
    for (int i = 0; i < 512; ++i) image[i] = char(i * 7);
    return {
        {"BLOCK", testmsg::blockMsg(9, 3), [] { return BlockDefsAndFuncs::BlockReceived && BlockDat.Block[9][0] == 9; }},
        {"EPROM", testmsg::epromMsg(2, 5), [] { return EEPromDatDefs::EEBlockReceived; }},
        {"SPOOL", testmsg::spoolMsg(40), [] { return SpoolDefs::SpoolRecordWaiting; }},
        // Whole and checked, it waits for its request's answer.
        {"FILE", testmsg::fileMsg(image), [] { return EEPromDatDefs::ToolFileHeld; }},
        {"LOGG", testmsg::loggMsg(1, QByteArray(8, 'd')), [] { return CommDef::ToolDLReceived; }},
    };
}

// Cut in the middle (the beam broken), then quiet, with no command waiting for the message (a
// live run): once the line has been quiet for the gap, the half message is dropped, and the next
// whole message of the stream is taken rather than swallowed as the half message's rest. Not
// before IrLAP gives up a silent link (3 s), as until then the rest may still come. One cutter a
// stream, all quiet at once.
TEST_F(MessageCutterTest, WithNothingWaitingAHalfMessageIsDroppedAfterTheQuietGapAndTheNextWholeOneIsTaken) {
    CommDef::ToolExpectedLength = 8;
    const std::vector<StreamRow> rows = streamRows();
    std::vector<std::unique_ptr<CommsLog>> logs;
    std::vector<std::unique_ptr<Cutter>> cutters;
    QElapsedTimer clock;
    clock.start();
    for (const StreamRow& row : rows) {
        logs.push_back(std::make_unique<CommsLog>());
        logs.back()->setShowTime(false);
        cutters.push_back(std::make_unique<Cutter>(*logs.back(), LogLabels::SerialLink));
        cutters.back()->receive(row.message.left(row.message.size() / 2));
        ASSERT_NE(cutters.back()->rxState(), 0) << row.name;
    }
    const auto allDropped = [&cutters] {
        return std::all_of(cutters.begin(), cutters.end(), [](const auto& c) { return c->rxState() == 0; });
    };
    ASSERT_TRUE(platform::PumpEvents(20 * Cutter::kQuietGapMs, allDropped));
    EXPECT_GT(clock.elapsed(), 3000) << "a pause the link layer recovers from is not a break";

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StreamRow& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cutters[i]->unreadCount(), 0);
        EXPECT_EQ(logs[i]->text(), QStringLiteral("Incomplete message dropped: %1 bytes\r\n").arg(row.message.size() / 2));
        EXPECT_FALSE(CommDef::BlockInProgress || CommDef::EEBlockInProgress || CommDef::ToolFileInProgress ||
                     CommDef::ToolLogInProgress);

        cutters[i]->receive(row.message);
        EXPECT_TRUE(row.taken());
        EXPECT_EQ(cutters[i]->unreadCount(), 0);
        EXPECT_EQ(cutters[i]->rxState(), 0);
    }
}

// While a command waits (its wait's steps hold a ReplyWait), a message whose bytes pause far
// longer than the gap, a link layer recovering, is kept, and joins when the rest comes. Once no
// wait holds any more, a half message still standing is dropped a gap later.
TEST_F(MessageCutterTest, AHalfMessageIsKeptAcrossALongPauseWhileACommandWaits) {
    Cutter irda{log, LogLabels::IrDALink};
    CommsLog otherLog;
    Cutter other{otherLog, LogLabels::IrDALink};
    const QByteArray joining = testmsg::epromMsg(2, 5);
    const QByteArray left = testmsg::blockMsg(4, 1);
    irda.receive(joining.left(60));
    other.receive(left.left(60));

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < Cutter::kQuietGapMs + 500) CoreExchange::StepMs(CoreExchange::kStepMs);
    EXPECT_EQ(irda.rxState(), Cutter::kEEBlock) << "kept while a command waits";
    EXPECT_EQ(other.rxState(), Cutter::kBlock);

    irda.receive(joining.mid(60));
    EXPECT_TRUE(EEPromDatDefs::EEBlockReceived);
    EXPECT_EQ(EEPromDatDefs::BlockBuffer[0], 2);
    EXPECT_EQ(irda.unreadCount(), 0);
    EXPECT_FALSE(log.text().contains(QStringLiteral("Incomplete message dropped")));

    // The wait is over without giving up (nothing dropped the half message): the gap does.
    ASSERT_TRUE(platform::PumpEvents(20 * Cutter::kQuietGapMs, [&other] { return other.rxState() == 0; }));
    EXPECT_TRUE(otherLog.text().contains(QStringLiteral("Incomplete message dropped: 60 bytes")));
}

// A message that comes in pieces at the link's pace (the IrDA stack's frames of at most 60 bytes,
// up to half a second apart) is not broken: the pieces join into the one message. The pieces are
// due one after another on the event loop, each before the gap that the one before started ends.
TEST_F(MessageCutterTest, AMessageInPiecesAtTheLinksPaceStillJoins) {
    Cutter irda{log, LogLabels::IrDALink};
    QObject arrivals;  // goes before the cutter: no piece arrives after the test
    const QByteArray block = testmsg::blockMsg(4, 1);
    const int pieces[] = {60, 60, 16};
    int at = 0, due = 0;
    for (const int n : pieces) {
        const QByteArray piece = block.mid(at, n);
        QTimer::singleShot(due, &arrivals, [&irda, piece] { irda.receive(piece); });
        at += n;
        due += Cutter::kQuietGapMs / 2;
    }
    ASSERT_TRUE(platform::PumpEvents(20 * Cutter::kQuietGapMs, [] { return BlockDefsAndFuncs::BlockReceived; }));
    EXPECT_EQ(BlockDat.Block[4][0], 4);
    EXPECT_EQ(BlockDat.RxBlockCount, 1);
    EXPECT_FALSE(log.text().contains(QStringLiteral("Incomplete message dropped")));
}

// The command that a half message would answer gave up: DropBrokenMessage forgets it at once,
// with every stream's staging, and leaves a modem answer under way alone.
TEST_F(MessageCutterTest, DropBrokenMessageForgetsTheHalfMessageButNotAModemAnswer) {
    cutter.receive(testmsg::epromMsg(0).left(68));
    CommDef::BlockInProgress = true;  // a staging that a caller outside the cutter left
    BlockDefsAndFuncs::BlockStageCount = 40;
    EXPECT_EQ(cutter.DropBrokenMessage(), 68);
    EXPECT_EQ(cutter.rxState(), 0);
    EXPECT_FALSE(CommDef::BlockInProgress);
    EXPECT_EQ(BlockDefsAndFuncs::BlockStageCount, 0);
    cutter.receive(testmsg::actuatorReply(0x0B, {'V', '2', '0', '5'}));
    EXPECT_TRUE(CommDef::datawaiting) << "the next reply is read at once";

    cutter.receive("\r\nCONNE");
    EXPECT_EQ(cutter.DropBrokenMessage(), 0);
    cutter.receive("CT 9600\r\n");
    EXPECT_EQ(modemBytes(), QByteArray("\r\nCONNECT 9600\r\n"));
}

}  // namespace
