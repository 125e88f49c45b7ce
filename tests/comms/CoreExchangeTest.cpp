// The request/reply exchange: frames, guards, retries, time-outs and waking on the reply.
#include <gtest/gtest.h>

#include <QTimer>

#include <QElapsedTimer>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/ReplyDecoder.h"
#include "tests/support/FakeLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/Bytes.h"
#include "tests/support/Messages.h"

namespace {


// Stands in for the reply decoder: what it leaves behind for a good reply.
void replyArrives(std::uint8_t function, std::array<std::uint8_t, 3> data = {}) {
    CommDef::ReplyBytes = {function, 0, data[0], data[1], data[2]};
    CommDef::ReplyData = data;
    CommDef::ReplyEchoFunction = function;
    CommDef::datawaiting = true;
}

class Exchange : public ::testing::Test {
protected:
    void SetUp() override {
        CommDef::reset();
        CommsLinks::reset();
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 3;
        CommsLinks::setSerialLinkFactory([this] {
            ++serialLoads;
            return &serial;
        });
    }
    void TearDown() override { CommsLinks::reset(); }

    // Every frame is answered 5 ms later by a good reply echoing its function code.
    void answerEverything() {
        serial.onWrite = [](const QByteArray& f) {
            const auto fn = std::uint8_t(f[5]);
            FakeLink::answerLater(5, [fn] { replyArrives(fn, {1, 2, 3}); });
        };
    }

    FakeLink serial;
    FakeLink irda;
    int serialLoads = 0;
    MsgBoxRecorder boxes;
};

TEST_F(Exchange, RequestsCarryHeaderAndChecksum) {
    answerEverything();
    FuncRequest version = MakeRequest(0x0B);
    FuncRequest format = MakeRequest(0x70);
    ASSERT_TRUE(ZRfunc(version));
    ASSERT_TRUE(STfunc(format));
    ASSERT_EQ(serial.written.size(), 2u);
    EXPECT_EQ(serial.written[0], hexBytes("48484330320B0000000040"));
    EXPECT_EQ(serial.written[1], hexBytes("50433253547000000000DC"));
    EXPECT_EQ(toBytes(version), serial.written[0]) << "the caller's request carries header and checksum";
    EXPECT_EQ(CommDef::PacketsSent, 2);
    EXPECT_FALSE(CommDef::datawaiting);
    EXPECT_EQ(serial.discards, 2) << "unread input is dropped before each transmission";
    EXPECT_EQ(serial.lamps.front(), std::make_pair(true, false));
    EXPECT_TRUE(serial.commsLog.text().startsWith(QStringLiteral("Tx Buffer Length:11 :    48 48 43 30 32 0B")));
}

TEST_F(Exchange, WakesOnTheReplyInsteadOfWaitingOutTheStep) {
    CommDef::CommsTimeout = 300;  // six seconds if the reply were not seen
    answerEverything();
    QElapsedTimer clock;
    clock.start();
    FuncRequest r = MakeRequest(0x20);
    EXPECT_TRUE(ZRfunc(r));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(CommDef::ReplyData, (std::array<std::uint8_t, 3>{1, 2, 3}));
}

TEST_F(Exchange, SilentPeerGetsEveryRetryThenFalse) {
    struct Case {
        const char* name;
        bool tool;
        int retries;
    };
    for (const Case c : {Case{"actuator", false, 3}, Case{"tool", true, 2}, Case{"no retries", false, 0}}) {
        serial.written.clear();
        CommDef::PacketsSent = 0;
        CommDef::CommsRetries = std::int16_t(c.retries);
        FuncRequest r = MakeRequest(0x01);
        QElapsedTimer clock;
        clock.start();
        const bool ok = c.tool ? STfunc(r) : ZRfunc(r);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(int(serial.written.size()), c.retries) << c.name;
        EXPECT_EQ(CommDef::PacketsSent, c.retries) << c.name;
        // CommsTimeout 3 gives 4 steps an attempt; the tool always waits 101 steps.
        const int steps = c.retries * (c.tool ? 101 : 4);
        EXPECT_GE(clock.elapsed(), steps * 20) << c.name;
    }
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(Exchange, AFlagLeftUpRefusesTheNextRequestOnce) {
    answerEverything();
    const struct {
        bool tool;
        const char* message;
    } cases[] = {{false, "Error 2202: Called new ZRfunc while 'datawaiting'"},
                 {true, "Error 2202: Called new STfunc while 'datawaiting'"}};
    for (const auto& c : cases) {
        boxes.messages.clear();
        serial.written.clear();
        CommDef::datawaiting = true;
        FuncRequest r = MakeRequest(0x0B);
        EXPECT_FALSE(c.tool ? STfunc(r) : ZRfunc(r));
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(serial.written.empty());
        EXPECT_FALSE(CommDef::datawaiting);
        EXPECT_TRUE(c.tool ? STfunc(r) : ZRfunc(r)) << "the next call proceeds";
    }
}

// A whole reply, decoded, is the answer of the exchange that waits for it and of no other. One
// that comes while none waits (its command gave up) is logged and dropped: it takes no buffer and
// raises no flag, and the next command reads its own at once, with no box. One that comes while a
// command waits is that command's: a second command started before the first has taken it is
// refused with Error 2202 and sends nothing.
TEST_F(Exchange, AReplyAnswersOnlyTheExchangeThatWaitsForIt) {
    const auto decode = [this](const QByteArray& reply) {
        ProcessInMsg(reply, std::int16_t(reply.size()), kFromActuator, serial.commsLog);
    };
    {
        SCOPED_TRACE("a reply after its command gave up");
        CommDef::ReplyData4 = {7, 7, 7, 7};
        decode(testmsg::actuatorReply(0x0B, {'V', '2', '0', '5'}));
        EXPECT_TRUE(serial.commsLog.text().contains(QStringLiteral("Late reply dropped: function 0B, no command waiting")));
        EXPECT_FALSE(CommDef::datawaiting);
        EXPECT_EQ(CommDef::ReplyData4, (std::array<std::uint8_t, 4>{7, 7, 7, 7}));

        serial.onWrite = [&decode](const QByteArray& f) {
            const auto fn = std::uint8_t(f[5]);
            FakeLink::answerLater(2, [&decode, fn] { decode(testmsg::actuatorReply(fn, {'V', '2', '0', '6'})); });
        };
        FuncRequest version = MakeRequest(0x0B);
        EXPECT_TRUE(ZRfunc(version));
        EXPECT_EQ(CommDef::ReplyData4, (std::array<std::uint8_t, 4>{'V', '2', '0', '6'}));
        EXPECT_EQ(serial.written.size(), 1u);
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    }
    {
        SCOPED_TRACE("a command started while another waits");
        serial.written.clear();
        CommDef::CommsRetries = 2;
        bool second = true;
        // The first attempt's answer comes, and before its exchange sees it a timer starts
        // another command; the retry's answer is taken.
        serial.onWrite = [&decode, &second](const QByteArray& f) {
            const auto fn = std::uint8_t(f[5]);
            FakeLink::answerLater(2, [&decode, &second, fn] {
                decode(testmsg::actuatorReply(fn, {1, 2, 3, 4}));
                if (!second) return;
                FuncRequest other = MakeRequest(0x0B);
                second = ZRfunc(other);
            });
        };
        FuncRequest clock = MakeRequest(0x20);
        EXPECT_TRUE(ZRfunc(clock));
        EXPECT_FALSE(second);
        EXPECT_EQ(boxes.texts(), QStringList{"Error 2202: Called new ZRfunc while 'datawaiting'"});
        ASSERT_EQ(serial.written.size(), 2u) << "the refused command sent nothing";
        EXPECT_EQ(std::uint8_t(serial.written[1][5]), 0x20);
        EXPECT_FALSE(CommDef::datawaiting);
    }
}

TEST_F(Exchange, ClosedPortIsReportedByEverySend) {
    serial.open = false;
    FuncRequest r = MakeRequest(0x0B);
    ProgFrame prog{};
    EXPECT_FALSE(ZRfunc(r));
    EXPECT_FALSE(STfunc(r));
    EXPECT_FALSE(SendBufferAndWait(hexBytes("4848433032")));
    EXPECT_FALSE(SendProgFrame(prog));
    EXPECT_EQ(boxes.texts(), (QStringList{"Error 2203: ZRfunc found port not open", "Error 2203: ZRfunc found port not open",
                                          "Can't send buffer: port not open", "Error 2203: ZRfunc found port not open"}));
    EXPECT_TRUE(serial.written.empty());
    EXPECT_EQ(serialLoads, 1) << "the serial link window is loaded once, on the first request";
}

TEST_F(Exchange, NoSerialLinkAtAllIsAClosedPort) {
    CommsLinks::setSerialLinkFactory({});
    FuncRequest r = MakeRequest(0x0B);
    EXPECT_FALSE(ZRfunc(r));
    EXPECT_EQ(boxes.texts(), QStringList{"Error 2203: ZRfunc found port not open"});
}

TEST_F(Exchange, IrDALinkTakesTheFrameWithoutPortTestOrLineWait) {
    CommDef::LinkMode = 1;
    CommsLinks::setIrDALink(&irda);
    serial.lines = false;  // would hold a serial request back
    irda.onWrite = [](const QByteArray& f) {
        const auto fn = std::uint8_t(f[5]);
        FakeLink::answerLater(1, [fn] { replyArrives(fn); });
    };
    FuncRequest r = MakeRequest(0x0B);
    EXPECT_TRUE(ZRfunc(r));
    EXPECT_EQ(irda.written.size(), 1u);
    EXPECT_EQ(serialLoads, 0);
    EXPECT_TRUE(irda.commsLog.text().startsWith(QStringLiteral("Tx Buffer Length:11")));
}

TEST_F(Exchange, LinesThatNeverComeDelayButDoNotStopTheRequest) {
    answerEverything();
    serial.lines = false;
    QElapsedTimer clock;
    clock.start();
    FuncRequest r = MakeRequest(0x0B);
    EXPECT_TRUE(ZRfunc(r));
    EXPECT_GE(clock.elapsed(), (CommDef::CommsTimeout + 1) * 20);
    EXPECT_EQ(serial.written.size(), 1u);
}

TEST_F(Exchange, ALateReplyToAnEarlierRequestIsNotTheAnswer) {
    QTimer afterTheLateReply;
    serial.onWrite = [&afterTheLateReply](const QByteArray& f) {
        const auto fn = std::uint8_t(f[5]);
        FakeLink::answerLater(2, [] { replyArrives(0x20, {9, 9, 9}); });  // the earlier request's answer
        // The real answer comes once the exchange has seen the late one and dropped it, however
        // late a busy machine runs the timers.
        QObject::connect(&afterTheLateReply, &QTimer::timeout, [&afterTheLateReply, fn] {
            if (CommDef::datawaiting || CommDef::ReplyEchoFunction != 0x20) return;
            afterTheLateReply.stop();
            replyArrives(fn, {4, 5, 6});
        });
        afterTheLateReply.start(1);
    };
    CommDef::CommsTimeout = 10;
    FuncRequest r = MakeRequest(0xA1, 0x23);
    EXPECT_TRUE(ZRfunc(r));
    EXPECT_EQ(CommDef::ReplyData, (std::array<std::uint8_t, 3>{4, 5, 6}));
    EXPECT_TRUE(serial.commsLog.text().contains(QStringLiteral("Late reply ignored: function 20 while waiting for A1")));
    EXPECT_EQ(serial.written.size(), 1u);
}

TEST_F(Exchange, ALogChunkAnswersOnlyTheToolsDatalogRequest) {
    // A "LOGG" header raises the flag without a decoded reply: it answers the tool's datalog
    // request, and no other read, which would otherwise be handed the previous reply's bytes.
    struct Case {
        const char* name;
        bool toTool;
        std::uint8_t function;
        bool answered;
    };
    const Case cases[] = {
        {"tool datalog block", true, 0x03, true},
        {"tool format read", true, 0x70, false},
        {"actuator read of the same code", false, 0x03, false},
        {"actuator version read", false, 0x0B, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommDef::reset();
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 3;
        CommDef::CommsRetries = 1;
        CommDef::ReplyData = {7, 7, 7};  // the previous reply's bytes
        serial.onWrite = [](const QByteArray&) {
            FakeLink::answerLater(2, [] {
                CommDef::ReplyEchoFunction = -1;
                CommDef::datawaiting = true;
            });
        };
        FuncRequest r = MakeRequest(c.function, 1, 0);
        EXPECT_EQ(c.toTool ? STfunc(r) : ZRfunc(r), c.answered);
        if (!c.answered) {
            EXPECT_TRUE(serial.commsLog.text().contains(QStringLiteral("Datalog chunk ignored while waiting for ")));
        }
    }
}

TEST_F(Exchange, SendBufferAndWaitSendsTheTextOnceAndTimesOutWithAMessage) {
    const QByteArray frame = hexBytes("48484330322B00000000FF") + QByteArray(1, '\x80');
    CommDef::datawaiting = true;  // left from an unclaimed reply: not an answer to this frame
    EXPECT_FALSE(SendBufferAndWait(frame));
    EXPECT_EQ(boxes.texts(), QStringList{"Timeout attempting to send message"});
    ASSERT_EQ(serial.written.size(), 1u);
    EXPECT_EQ(serial.written[0], frame);
    EXPECT_TRUE(serial.commsLog.text().contains(QStringLiteral("48 48 43 30 32 2B 00 00 00 00 FF 80")));
    EXPECT_EQ(CommDef::PacketsSent, 1);
    EXPECT_FALSE(CommDef::datawaiting);

    answerEverything();
    EXPECT_TRUE(SendBufferAndWait(frame));
    EXPECT_EQ(serial.written.size(), 2u);
}

TEST_F(Exchange, ProgFrameGoesOutOnceWithoutWaitOrCount) {
    ProgFrame frame{0, 0, 0, 0, 0x10, 0x20, 0x30};
    EXPECT_TRUE(SendProgFrame(frame));
    ASSERT_EQ(serial.written.size(), 1u);
    EXPECT_EQ(serial.written[0], QByteArray("PROG\x10\x20\x30"));
    EXPECT_EQ(CommDef::PacketsSent, 0);
}

}  // namespace
