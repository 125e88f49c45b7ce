// Seeded random input for the whole receive path: the ring and message cutter, the reply decoder
// and the stream processors, fed arbitrary bytes cut into arbitrary arrivals and mixed with
// valid, torn and corrupted messages. Run under the address and undefined-behaviour sanitizers
// (scripts/test.sh), it proves that nothing crashes or reads or writes out of bounds, that the
// ring never holds more than one message's bytes after a receive call, and that a valid reply
// sent after the garbage is still decoded.
//
// How the cutter comes back in step after garbage (MessageCutter.h): a recognised header is
// trusted, so its message takes the next bytes whatever they are; a modem message (CR LF) takes
// them up to its closing CR LF or its length limit; everything else that matches no header is
// dropped byte by byte. The stream processors only ever get whole messages from the
// cutter and end each one, so no in-progress flag outlives a receive call (checked below) and no
// flag makes the cutter take noise for a stream. So after garbage at most
// kMaxMessageLength - 1 bytes can be held for a recognised message and 4 wait to be examined:
// kMaxMessageLength + 4 bytes that are neither a header nor CR LF bring the cutter back to the
// header scan with fewer than 5 bytes unread, and the next reply is recognised. ResetCommsBuffers()
// gets there at once.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/CommsState.h"
#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommsLog.h"
#include "app/comms/MessageCutter.h"
#include "app/comms/ReplyWait.h"
#include "app/comms/StreamProcessors.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/SpoolDefs.h"
#include "tests/support/Messages.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

constexpr int kChunks = 3000;

class Noise {
public:
    explicit Noise(unsigned seed) : rng_(seed) {}

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    std::uint8_t byte() { return std::uint8_t(between(0, 255)); }

    // Random bytes, half of them from the letters of the headers (and CR, LF), so that header
    // fragments and near-misses turn up.
    QByteArray garbage(int n) {
        static const QByteArray letters("ZR201ST2PCSPOOLBLOCKEPROMFILELOGGP-OK P-ENDP-ERR\r\n");
        QByteArray out;
        out.reserve(n);
        for (int i = 0; i < n; ++i) out.append(chance(50) ? letters[between(0, int(letters.size()) - 1)] : char(byte()));
        return out;
    }

    QByteArray validMessage() {
        switch (between(0, 10)) {
        case 0: return testmsg::actuatorReply(byte(), {byte(), byte(), byte(), byte()});
        case 1: return testmsg::toolReply(byte(), {byte(), byte(), byte(), byte()});
        case 2: return testmsg::reply("ZR201", 0x0B, {1, 2, 3, 4}, byte());  // any status
        case 3: return testmsg::blockMsg(byte(), byte());
        case 4: return testmsg::epromMsg(byte(), byte());
        case 5: return testmsg::spoolMsg(byte());
        case 6: {
            QByteArray image;
            for (int i = 0; i < 512; ++i) image.append(char(byte()));
            return testmsg::fileMsg(image);
        }
        case 7: {
            const int n = std::clamp<int>(CommDef::ToolExpectedLength, 0, 1100);
            QByteArray data;
            for (int i = 0; i < n; ++i) data.append(char(byte()));
            return testmsg::loggMsg(std::uint8_t(between(0, 4)), data);
        }
        case 8: {
            static const char* acks[] = {"P-OK ", "P-END", "P-ERR"};
            return QByteArray(acks[between(0, 2)]);
        }
        case 9: return QByteArray("\r\nOK\r\n");
        default: return testmsg::actuatorReply(0xE1, {byte(), byte(), byte(), byte()});
        }
    }

    // A message, often torn off early or with one byte changed.
    QByteArray item() {
        const int kind = between(0, 99);
        if (kind < 40) return garbage(between(1, 200));
        QByteArray m = validMessage();
        if (chance(20)) m = m.left(between(1, int(m.size())));
        if (chance(10) && !m.isEmpty()) m[between(0, int(m.size()) - 1)] = char(byte());
        return m;
    }

    // Hands `bytes` to the cutter as arrivals of random length, or now and then as one arrival
    // (a long one overruns the ring).
    void feed(MessageCutter& cutter, const QByteArray& bytes, const std::function<void()>& check) {
        if (chance(20)) {
            cutter.receive(bytes);
            check();
            return;
        }
        int at = 0;
        while (at < bytes.size()) {
            const int n = chance(70) ? between(1, 60) : between(61, 1500);
            cutter.receive(bytes.mid(at, n));
            at += n;
            check();
        }
    }

private:
    std::mt19937 rng_;
};

struct FuzzCase {
    unsigned seed;
    LogLabels window;
};

class ReceiveFuzz : public ::testing::TestWithParam<FuzzCase> {
protected:
    void SetUp() override {
        resetReceiveState();
        log.setShowTime(false);
        log.setScreenBufferSize(2000);
        // Counts what the log is told, line by line, to prove the paths were taken.
        QObject::connect(&log, &CommsLog::changed, [this] {
            const QString& t = log.text();
            const qsizetype end = t.size() - 2;
            const QString last = t.mid(t.lastIndexOf(QStringLiteral("\r\n"), end - 1) + 2).chopped(2);
            if (last.startsWith(QStringLiteral("Receive buffer overflow"))) {
                ++ringOverflows;
            } else if (last.contains(QStringLiteral("stream overflow")) || last.contains(QStringLiteral("data log full"))) {
                ++streamOverflows;
            } else if (last == QStringLiteral("%")) {
                ++strays;
            } else if (last.startsWith(QStringLiteral("ZR response checksum error"))) {
                ++badReplies;
            }
        });
    }
    void TearDown() override { EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(" | ").toStdString(); }

    // What holds after every receive call, whatever came in.
    static void checkInvariants(const MessageCutter& cutter) {
        ASSERT_GE(cutter.unreadCount(), 0);
        // Every complete message has been handed on: what is left is part of one message, or
        // fewer than 5 bytes not yet examined.
        ASSERT_LT(cutter.unreadCount(), MessageCutter::kMaxMessageLength);
        ASSERT_GE(cutter.readIndex(), 0);
        ASSERT_LT(cutter.readIndex(), MessageCutter::kRingSize);
        ASSERT_GE(cutter.writeIndex(), 0);
        ASSERT_LT(cutter.writeIndex(), MessageCutter::kRingSize);
        ASSERT_EQ((cutter.writeIndex() - cutter.readIndex() + MessageCutter::kRingSize) % MessageCutter::kRingSize,
                  cutter.unreadCount() % MessageCutter::kRingSize);
        ASSERT_GE(cutter.rxState(), 0);
        ASSERT_LE(cutter.rxState(), MessageCutter::kModemMessage);
        if (cutter.rxState() == 0) {
            ASSERT_LT(cutter.unreadCount(), MessageCutter::kHeaderLength);
        }
        // Whole messages leave no stream half-staged.
        ASSERT_FALSE(CommDef::BlockInProgress);
        ASSERT_FALSE(CommDef::EEBlockInProgress);
        ASSERT_FALSE(CommDef::ToolFileInProgress);
        ASSERT_FALSE(CommDef::ToolLogInProgress);
        ASSERT_EQ(BlockDefsAndFuncs::BlockStageCount, 0);
        ASSERT_EQ(EEPromDatDefs::EEStageCount, 0);
        ASSERT_EQ(CommDef::ToolLogCount, 0);
        ASSERT_GE(CommDef::ToolReceiveTotal, 0);
        ASSERT_LE(CommDef::ToolReceiveTotal, CommDef::kToolReceiveBufferSize);
        ASSERT_LE(BlockDefsAndFuncs::BlockDat.RxBlockListCount, 255);
    }

    void runGarbage(Noise& noise, MessageCutter& cutter) {
        static const std::int16_t lengths[] = {-7, 0, 8, 100, 528, 535, 600, 1500};
        for (int i = 0; i < kChunks; ++i) {
            if (noise.chance(2)) CommDef::ToolExpectedLength = lengths[noise.between(0, 7)];
            if (noise.chance(2)) CommDef::SpoolActive = !CommDef::SpoolActive;
            if (noise.chance(1)) CommDef::ToolReceiveTotal = 0;  // the explorer starts a new log
            if (noise.chance(1)) {
                // One long arrival: with what is unread it overruns the ring.
                cutter.receive(noise.garbage(noise.between(9000, 14000)));
                checkInvariants(cutter);
            } else {
                noise.feed(cutter, noise.item(), [&] { checkInvariants(cutter); });
            }
            if (HasFatalFailure()) return;
        }
    }

    void expectReplyDecoded(Noise& noise, MessageCutter& cutter, std::uint8_t function) {
        const std::array<std::uint8_t, 4> data = {noise.byte(), noise.byte(), noise.byte(), noise.byte()};
        const QByteArray reply = testmsg::actuatorReply(function, data);
        CommDef::datawaiting = false;
        noise.feed(cutter, reply, [] {});
        EXPECT_TRUE(CommDef::datawaiting);
        EXPECT_EQ(CommDef::ReplyBytes, (std::array<std::uint8_t, 5>{function, data[0], data[1], data[2], data[3]}));
        EXPECT_EQ(CommDef::ReplyEchoFunction, function);
        EXPECT_EQ(cutter.rxState(), 0);
        EXPECT_EQ(cutter.unreadCount(), 0);
    }

    MsgBoxRecorder boxes;
    CommsLog log;
    int ringOverflows = 0;
    int streamOverflows = 0;
    int strays = 0;
    int badReplies = 0;
    ExchangeWait awaiting;  // a command waits for the reply behind the garbage
};

TEST_P(ReceiveFuzz, AfterGarbageAValidReplyIsStillDecoded) {
    Noise noise(GetParam().seed);
    MessageCutter cutter(log, GetParam().window);
    int depth = 0;
    bool nesting = true;
    std::size_t modemBytes = 0;
    cutter.setModemHook([&](const QByteArray& m) {
        modemBytes += std::size_t(m.size());
        // Now and then the modem handling lets events run and more garbage arrives inside it
        // (not while the test resynchronises: that garbage would come after the filler).
        if (nesting && depth < 2 && noise.chance(30)) {
            ++depth;
            cutter.receive(noise.garbage(noise.between(1, 40)));
            --depth;
        }
    });
    CommDef::ToolExpectedLength = 100;

    // 1. Garbage, then enough bytes that are neither a header nor CR LF to end whatever message
    //    the garbage left waiting; then a reply.
    runGarbage(noise, cutter);
    ASSERT_FALSE(HasFatalFailure());
    nesting = false;
    noise.feed(cutter, QByteArray(MessageCutter::kMaxMessageLength + 4, '\0'), [&] { checkInvariants(cutter); });
    ASSERT_LT(cutter.unreadCount(), MessageCutter::kHeaderLength);
    EXPECT_EQ(cutter.rxState(), 0);
    expectReplyDecoded(noise, cutter, 0x0B);

    // 2. More garbage, then a reset, then a reply.
    nesting = true;
    runGarbage(noise, cutter);
    ASSERT_FALSE(HasFatalFailure());
    nesting = false;
    cutter.ResetCommsBuffers();
    expectReplyDecoded(noise, cutter, 0x20);

    // 3. A stream behind the reply in the same arrivals is taken too.
    CommDef::SpoolActive = true;
    const QByteArray tail = testmsg::actuatorReply(0x2A) + testmsg::blockMsg(0xAB, 1) + testmsg::spoolMsg(0x42);
    SpoolDefs::SpoolRecordWaiting = false;
    noise.feed(cutter, tail, [&] { checkInvariants(cutter); });
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(BlockDefsAndFuncs::BlockDat.Block[0xAB].data()), kDataBlockSize),
              testmsg::dataBlock(0xAB, 1));
    EXPECT_TRUE(SpoolDefs::SpoolRecordWaiting);
    EXPECT_EQ(SpoolDefs::SpoolDat.ClockCount0, 0x42);
    EXPECT_EQ(CommDef::ReplyBytes[0], 0x2A);

    // The paths this test is about were all taken along the way.
    const std::string stats = "ring overflows " + std::to_string(ringOverflows) + ", stream overflows " +
                              std::to_string(streamOverflows) + ", strays " + std::to_string(strays) + ", bad replies " +
                              std::to_string(badReplies) + ", modem bytes " + std::to_string(modemBytes);
    EXPECT_GT(modemBytes, 0u) << stats;
    EXPECT_GT(ringOverflows, 10) << stats;
    EXPECT_GT(strays, 1000) << stats;
    EXPECT_GT(badReplies, 0) << stats;
    if (GetParam().window == LogLabels::SerialLink) {
        EXPECT_GT(streamOverflows, 0) << stats;  // "LOGG" chunks longer than their stage
    }
    EXPECT_GT(BlockDefsAndFuncs::BlockDat.RxBlockCount, 10) << stats;
    EXPECT_EQ(cutter.spool().SpoolBufferCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReceiveFuzz,
                         ::testing::Values(FuzzCase{1, LogLabels::SerialLink}, FuzzCase{2, LogLabels::SerialLink},
                                           FuzzCase{20261214, LogLabels::SerialLink}, FuzzCase{3, LogLabels::IrDALink},
                                           FuzzCase{4, LogLabels::IrDALink}),
                         [](const ::testing::TestParamInfo<FuzzCase>& info) {
                             return (info.param.window == LogLabels::SerialLink ? std::string("Serial") : std::string("IrDA")) +
                                    std::to_string(info.param.seed);
                         });

// The processors called straight with random bytes, random lengths and random leftover state
// (counts outside their stages included), as no caller of today does: they stay in bounds.
TEST(StreamProcessorsFuzz, ArbitraryCallsAndLeftoverStateStayInBounds) {
    MsgBoxRecorder boxes;
    CommDef::reset();
    BlockDefsAndFuncs::reset();
    EEPromDatDefs::reset();
    SpoolDefs::reset();
    CommsLog log;
    log.setScreenBufferSize(1000);
    SpoolProcessor spool;
    Noise noise(99);
    static const std::int16_t counts[] = {-200, -1, 0, 1, 130, 131, 255, 256, 540, 541, 1000, 1500, 1501, 32000};
    for (int i = 0; i < 20000; ++i) {
        const QByteArray bytes = noise.chance(50) ? noise.garbage(noise.between(0, 700)) : noise.validMessage();
        // A `bytes` that differs from the buffer's size, now and then.
        const auto n = std::int16_t(noise.chance(90) ? int(bytes.size()) : noise.between(-5, 2000));
        if (noise.chance(5)) BlockDefsAndFuncs::BlockStageCount = counts[noise.between(0, 13)];
        if (noise.chance(5)) EEPromDatDefs::EEStageCount = counts[noise.between(0, 13)];
        if (noise.chance(5)) CommDef::ToolLogCount = counts[noise.between(0, 13)];
        if (noise.chance(5)) CommDef::ToolReceiveTotal = counts[noise.between(0, 13)];
        if (noise.chance(5)) CommDef::ToolExpectedLength = counts[noise.between(0, 13)];
        if (noise.chance(10)) CommDef::BlockInProgress = noise.chance(50);
        if (noise.chance(10)) CommDef::EEBlockInProgress = noise.chance(50);
        if (noise.chance(10)) CommDef::ToolFileInProgress = noise.chance(50);
        if (noise.chance(10)) CommDef::ToolLogInProgress = noise.chance(50);
        switch (noise.between(0, 4)) {
        case 0: ProcessBlockMsg(bytes, n, log); break;
        case 1: ProcessEEBlockMsg(bytes, n, log); break;
        case 2: ProcessSTEEMsg(bytes, n, log); break;
        case 3: ProcessSTDLMsg(bytes, n, log); break;
        default: spool.ProcessSpoolMsg(bytes, n, log); break;
        }
        ASSERT_EQ(spool.SpoolBufferCount(), 0);
    }
    EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace
