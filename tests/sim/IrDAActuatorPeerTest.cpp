// The simulated actuator's infrared port, driven in memory with frames as the stack sends them:
// its discovery answer, its IAS replies, IrLMP connects and refusals, TinyTP credit both ways,
// IrCOMM data to the actuator and the replies back, the ends of a connection; and, on a
// pseudo-terminal, a raw discovery frame answered.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <string>
#include <vector>

#include "sim/ActuatorSim.h"
#include "sim/IrDAActuatorPeer.h"
#include "sim/IrDASirCodec.h"
#include "sim/PtyPeerRunner.h"
#include "tests/sim/SimTestSupport.h"

using namespace simtest;

namespace {

// The stack's side of the link. Its endpoints: IAS client on selector 1, IrCOMM on selector 2.
constexpr std::uint32_t kStackAddress = 0x12345678;
constexpr std::uint8_t kConnection = 0x42;  // connection address, as the SNRM gives it

std::string hex(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }
QByteArray bytes(const char* hexText) { return QByteArray::fromHex(hexText); }

// "IrDA:IrCOMM" and "IrDA:TinyTP:LsapSel" as a GetValueByClass request after its control byte.
QByteArray counted(const QByteArray& name) { return QByteArray(1, char(name.size())) + name; }
QByteArray getValueByClass(const QByteArray& className, const QByteArray& attribute) {
    return QByteArray(1, char(0x84)) + counted(className) + counted(attribute);
}

class IrDAActuatorPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer.setOutput([this](const QByteArray& b) { fromPeer.feed(b); });
    }

    // One frame from the stack (address, control and the rest); the frames the peer answered.
    QList<QByteArray> send(const QByteArray& frame) {
        peer.receive(sim::sir::encode(frame));
        return fromPeer.takeFrames();
    }

    void connectLink() {
        QByteArray snrm = bytes("ff93");
        for (int i = 0; i < 4; ++i) snrm.append(char(kStackAddress >> (8 * i)));
        for (int i = 0; i < 4; ++i) snrm.append(char(peer.deviceAddress >> (8 * i)));
        snrm.append(char(kConnection));
        const QList<QByteArray> answer = send(snrm);
        ASSERT_EQ(answer.size(), 1);
        ASSERT_EQ(std::uint8_t(answer[0][1]), 0x73) << "UA";
        vs_ = 0;
        vr_ = 0;
    }

    // An I-frame with the given IrLMP PDU and the poll bit; the IrLMP PDU of the peer's answer,
    // or an empty array when it answered with RR.
    QByteArray exchange(const QByteArray& lmpPdu) { return answerOf(sendIFrame(lmpPdu)); }
    // The same, with whatever frames came back.
    QList<QByteArray> sendIFrame(const QByteArray& lmpPdu) {
        QByteArray frame;
        frame.append(char(kConnection | 1)).append(char((vr_ << 5) | 0x10 | (vs_ << 1)));
        vs_ = (vs_ + 1) & 7;
        return send(frame + lmpPdu);
    }
    // An RR poll.
    QByteArray poll() {
        QByteArray frame;
        frame.append(char(kConnection | 1)).append(char(0x11 | (vr_ << 5)));
        return answerOf(send(frame));
    }

    QByteArray answerOf(const QList<QByteArray>& frames) {
        EXPECT_EQ(frames.size(), 1);
        if (frames.size() != 1 || frames[0].size() < 2) return {};
        const std::uint8_t control = std::uint8_t(frames[0][1]);
        if (control & 0x01) return {};  // RR (or RNR): nothing from the upper layers
        vr_ = (((control >> 1) & 7) + 1) & 7;
        return frames[0].mid(2);
    }

    // Link up, the stack's IrCOMM endpoint connected to the peer's with `credit` initial credit.
    void connectIrComm(std::uint8_t credit = 1, const char* parameters = "00") {
        connectLink();
        ASSERT_EQ(hex(exchange(bytes("85020100") + char(credit) + bytes(parameters))), "82 05 81 00 01 00");
        ASSERT_TRUE(peer.irCommConnected());
    }
    // An IrCOMM data frame from the stack: TinyTP credit byte, parameter length 0, user data.
    QByteArray irCommData(const QByteArray& userData, std::uint8_t credit = 0) {
        return exchange(bytes("0502") + char(credit) + char(0x00) + userData);
    }

    sim::ActuatorSim actuator;
    sim::IrDAActuatorPeer peer{actuator};
    sim::sir::Decoder fromPeer;

private:
    std::uint8_t vs_ = 0;
    std::uint8_t vr_ = 0;
};

TEST_F(IrDAActuatorPeerTest, DiscoveryIsAnsweredWithTheIrCommHintsAndTheNickname) {
    // XID command: format 1, source, broadcast destination, six slots, slot 0, version 0.
    const QList<QByteArray> answer = send(bytes("ff3f01" "78563412" "ffffffff" "01" "00" "00"));
    ASSERT_EQ(answer.size(), 1);
    const QByteArray& xid = answer[0];
    EXPECT_EQ(hex(xid.left(3)), "fe bf 01");
    EXPECT_EQ(hex(xid.mid(7, 4)), "78 56 34 12") << "to the discoverer";
    const QByteArray info = xid.mid(14);
    ASSERT_EQ(info.size(), 6);
    EXPECT_TRUE(std::uint8_t(info[0]) & 0x80) << "a second hint byte follows";
    EXPECT_TRUE(std::uint8_t(info[1]) & 0x04) << "IrCOMM";
    EXPECT_EQ(info[2], 0x00) << "character set ASCII";
    EXPECT_EQ(info.mid(3), "ZR ");
    // The final frame of the discovery (slot 0xFF) is not answered.
    EXPECT_TRUE(send(bytes("ff3f01" "78563412" "ffffffff" "01" "ff" "00")).isEmpty());
}

// IAS on selector 0: each request on a fresh connection, with the exact reply.
struct IasCase {
    const char* what;
    std::uint8_t irCommSelector;
    std::uint8_t serviceType;
    QList<QByteArray> request;  // IAS frames, control byte first
    QList<const char*> replies;  // the IAS frames answered, one per request frame
    std::uint8_t returnCode;
};

TEST_F(IrDAActuatorPeerTest, IasAnswersGetValueByClassWithValuesAndReturnCodes) {
    const QByteArray irComm = "IrDA:IrCOMM";
    const QByteArray lsapSel = "IrDA:TinyTP:LsapSel";
    const QByteArray full = getValueByClass(irComm, lsapSel);
    const std::vector<IasCase> cases = {
        {"IrCOMM selector", 0x05, 0x06, {full}, {"84 00 00 01 00 01 01 00 00 00 05"}, 0x00},
        {"a configured selector", 0x07, 0x06, {full}, {"84 00 00 01 00 01 01 00 00 00 07"}, 0x00},
        {"service types", 0x05, 0x06, {getValueByClass(irComm, "Parameters")},
         {"84 00 00 01 00 01 02 00 03 00 01 06"}, 0x00},
        {"9-wire only", 0x05, 0x04, {getValueByClass(irComm, "Parameters")}, {"84 00 00 01 00 01 02 00 03 00 01 04"},
         0x00},
        {"device name", 0x05, 0x06, {getValueByClass("Device", "DeviceName")},
         {"84 00 00 01 00 00 03 00 03 5a 52 20"}, 0x00},
        {"no such class", 0x05, 0x06, {getValueByClass("IrLAN", "IrDA:TinyTP:LsapSel")}, {"84 01"}, 0x01},
        {"no such attribute", 0x05, 0x06, {getValueByClass(irComm, "IrDA:IrLMP:LsapSel")}, {"84 02"}, 0x02},
        {"class name running past the frame", 0x05, 0x06, {bytes("84 20") + irComm}, {"84 01"}, 0x01},
        {"another operation", 0x05, 0x06, {bytes("83")}, {"83 ff"}, 0xFF},
        {"request in two frames", 0x05, 0x06, {bytes("04") + full.mid(1, 8), bytes("84") + full.mid(9)},
         {"44", "84 00 00 01 00 01 01 00 00 00 05"}, 0x00},
    };
    for (const IasCase& c : cases) {
        SCOPED_TRACE(c.what);
        peer.settings.irCommSelector = c.irCommSelector;
        peer.settings.serviceType = c.serviceType;
        connectLink();
        EXPECT_EQ(hex(exchange(bytes("80010100"))), "81 00 81 00") << "IAS connect confirmed";
        for (int i = 0; i < c.request.size(); ++i)
            EXPECT_EQ(hex(exchange(bytes("0001") + c.request[i])), hex(bytes("0100") + bytes(c.replies[i])));
        ASSERT_FALSE(peer.iasQueries().isEmpty());
        EXPECT_EQ(peer.iasQueries().last().returnCode, c.returnCode);
    }
    EXPECT_EQ(peer.iasQueries()[0].className, irComm);
    EXPECT_EQ(peer.iasQueries()[0].attributeName, lsapSel);
}

// IrLMP: what each PDU from the stack is answered with, after the PDUs before it.
struct LmpCase {
    const char* what;
    QList<const char*> before;  // sent first, answers not checked
    const char* pdu;
    const char* answer;  // the PDU answered; empty: RR
};

TEST_F(IrDAActuatorPeerTest, IrLmpConfirmsItsOwnSelectorsAndRefusesEverythingElse) {
    const std::vector<LmpCase> cases = {
        {"IAS connect", {}, "80 01 01 00", "81 00 81 00"},
        {"IrCOMM connect with TinyTP credit", {}, "85 02 01 00 01 00", "82 05 81 00 01 00"},
        {"IrCOMM connect with TinyTP parameters skipped", {}, "85 02 01 00 81 03 01 01 40 00", "82 05 81 00 01 00"},
        {"IrCOMM connect without a TinyTP byte", {}, "85 02 01 00", "82 05 02 ff"},
        {"connect to a selector nobody serves", {}, "89 02 01 00 01 00", "82 09 02 08"},
        {"data to a selector nobody serves", {}, "09 02 01 00 41", "82 09 02 06"},
        {"IrCOMM data before the connect", {}, "05 02 01 00 41", "82 05 02 06"},
        {"IrCOMM data from another source", {"85 02 01 00 01 00"}, "05 03 01 00 41", "83 05 02 06"},
        {"IAS data after the stack disconnected", {"80 01 01 00", "80 01 02 01"}, "00 01 84 00", "81 00 02 06"},
        {"a disconnect from another source is ignored", {"85 02 01 00 01 00"}, "85 03 02 01", ""},
        {"a disconnect for nothing is not answered", {}, "89 02 02 01", ""},
        {"a connect confirm is ignored", {}, "85 02 81 00 01 00", ""},
        {"a credit-only PDU gets no answer of its own", {"85 02 01 00 00 00"}, "05 02 01", ""},
    };
    for (const LmpCase& c : cases) {
        SCOPED_TRACE(c.what);
        connectLink();
        for (const char* pdu : c.before) exchange(bytes(pdu));
        EXPECT_EQ(hex(exchange(bytes(c.pdu))), hex(bytes(c.answer)));
    }
}

TEST_F(IrDAActuatorPeerTest, IrCommConnectKeepsTheStacksParametersAndCredit) {
    connectLink();
    // Credit 3; parameters: service type 9-wire, DTE lines DTR and RTS without deltas.
    EXPECT_EQ(hex(exchange(bytes("85 02 01 00 03 06 00 01 04 20 01 0c"))), "82 05 81 00 01 00");
    EXPECT_EQ(peer.sendCredit(), 3);
    EXPECT_EQ(peer.stackCredit(), 1);
    EXPECT_EQ(peer.irCommParameters(), QList<QByteArray>{bytes("00 01 04 20 01 0c")});
    EXPECT_EQ(peer.stackLineSettings().serviceType, 0x04);
    EXPECT_EQ(peer.stackLineSettings().dteLines, 0x0C);

    // A later frame's parameters change what is kept; the user data still reaches the actuator.
    EXPECT_FALSE(exchange(bytes("05 02 00 03 20 01 0d") + actuatorRequest(0x0B)).isEmpty());
    EXPECT_EQ(peer.stackLineSettings().dteLines, 0x0D);
    EXPECT_EQ(peer.stackLineSettings().serviceType, 0x04);
    EXPECT_EQ(actuator.requestLog(), QList<QByteArray>{actuatorRequest(0x0B)});
}

TEST_F(IrDAActuatorPeerTest, RequestReachesTheActuatorAndItsReplyComesBackWithTheCredit) {
    connectIrComm(1);
    actuator.model().setVersion("V312");
    const QByteArray answer = irCommData(actuatorRequest(0x0B));
    // To the stack's IrCOMM (2) from 5, one credit back for the frame taken, no parameters.
    EXPECT_EQ(hex(answer), hex(bytes("02 05 01 00") + actuatorReply({0x59, 0x0B, 'V', '3', '1', '2'})));
    EXPECT_EQ(peer.irCommData(), QList<QByteArray>{actuatorRequest(0x0B)});
    EXPECT_EQ(peer.sendCredit(), 0);
    EXPECT_EQ(peer.stackCredit(), 1);
    EXPECT_EQ(hex(poll()), "") << "no credit, nothing more to say";
}

// A reply of 12 + 2 × 136 bytes ("BLOCK" stream of two blocks) is five frames; the peer sends as
// many as the stack gave credit for, and the rest once more credit comes.
struct CreditCase {
    const char* what;
    std::uint8_t connectCredit;
    std::uint8_t creditWithRequest;
    int framesFirst;
};

TEST_F(IrDAActuatorPeerTest, RepliesGoInFramesOfAtMost60BytesOnlyWhileThePeerHasCredit) {
    const std::vector<CreditCase> cases = {
        {"no credit", 0, 0, 0},
        {"credit for one", 1, 0, 1},
        {"credit from the connect and the request", 1, 2, 3},
        {"more credit than frames", 7, 0, 5},
    };
    actuator.model().fillEventLog(20);
    const QByteArray request = actuatorRequest(0x2A, 0x00, 1);
    QByteArray expected;
    {
        sim::ActuatorSim reference;
        reference.model().fillEventLog(20);
        reference.setOutput([&](const QByteArray& b) { expected += b; });
        reference.receive(request);
    }
    ASSERT_EQ(expected.size(), 12 + 2 * 136);

    for (const CreditCase& c : cases) {
        SCOPED_TRACE(c.what);
        connectIrComm(c.connectCredit);
        QList<QByteArray> frames;
        for (QByteArray pdu = irCommData(request, c.creditWithRequest); !pdu.isEmpty(); pdu = poll()) {
            frames.append(pdu);
            ASSERT_LE(frames.size(), 10);
        }
        // Frames with user data (the first may carry only the credit for the request).
        auto userData = [&](QByteArray& into) {
            int count = 0;
            for (const QByteArray& pdu : frames) {
                ASSERT_GE(pdu.size(), 3);
                EXPECT_EQ(hex(pdu.left(2)), "02 05");
                if (pdu.size() == 3) continue;
                ASSERT_EQ(pdu[3], 0x00) << "no control parameters";
                EXPECT_LE(pdu.size() - 4, 60);
                into += pdu.mid(4);
                ++count;
            }
            EXPECT_EQ(count, c.framesFirst);
        };
        QByteArray received;
        userData(received);
        EXPECT_EQ(peer.sendCredit(), c.connectCredit + c.creditWithRequest - c.framesFirst);

        // The stack grants five more: the rest comes, one frame a poll.
        frames.clear();
        for (QByteArray pdu = exchange(bytes("05 02 05")); !pdu.isEmpty(); pdu = poll()) {
            frames.append(pdu);
            ASSERT_LE(frames.size(), 10);
        }
        for (const QByteArray& pdu : frames) received += pdu.mid(4);
        EXPECT_EQ(received, expected);
        EXPECT_EQ(peer.replyBytesWaiting(), 0);
    }
}

TEST_F(IrDAActuatorPeerTest, StackGetsCreditBackOnlyWhileThePeerGrantsIt) {
    connectIrComm(1);
    EXPECT_EQ(hex(irCommData("")), "02 05 01") << "a frame without user data still earns its credit back";
    peer.settings.grantCredit = false;
    EXPECT_EQ(hex(irCommData("")), "") << "no credit granted: RR";
    EXPECT_EQ(peer.stackCredit(), 0);
    EXPECT_EQ(peer.framesWithoutCredit(), 0);
    irCommData("");
    EXPECT_EQ(peer.framesWithoutCredit(), 1) << "the stack sent without credit";
}

TEST_F(IrDAActuatorPeerTest, FrameWhoseParameterLengthRunsPastItIsDropped) {
    connectIrComm(1);
    EXPECT_EQ(hex(exchange(bytes("05 02 00 20 00 01") + actuatorRequest(0x0B))), "02 05 01");
    EXPECT_EQ(peer.malformedFrames(), 1);
    EXPECT_TRUE(actuator.requestLog().isEmpty());
}

TEST_F(IrDAActuatorPeerTest, ConnectionsEndByEitherSideAndWithTheLink) {
    // The stack disconnects IrCOMM: the reply waiting for credit is dropped.
    connectIrComm(0);
    irCommData(actuatorRequest(0x0B));
    EXPECT_EQ(peer.replyBytesWaiting(), 12);
    EXPECT_EQ(hex(exchange(bytes("85 02 02 01"))), "");
    EXPECT_FALSE(peer.irCommConnected());
    EXPECT_EQ(peer.replyBytesWaiting(), 0);

    // The actuator disconnects: the disconnect PDU goes with the next poll.
    connectIrComm(1);
    peer.disconnectIrComm();
    EXPECT_FALSE(peer.irCommConnected());
    EXPECT_EQ(hex(poll()), "82 05 02 01");
    EXPECT_EQ(hex(irCommData("x")), "82 05 02 06");

    // IrLAP DISC: answered with UA, and both connections are gone.
    connectIrComm(1);
    EXPECT_EQ(hex(exchange(bytes("80 01 01 00"))), "81 00 81 00");
    const QList<QByteArray> ua = send(QByteArray(1, char(kConnection | 1)) + char(0x53));
    ASSERT_EQ(ua.size(), 1);
    EXPECT_EQ(std::uint8_t(ua[0][1]), 0x73);
    EXPECT_FALSE(peer.irCommConnected());
    EXPECT_FALSE(peer.iasConnected());

    // A new link over an old one starts clean as well.
    connectIrComm(1);
    connectLink();
    EXPECT_FALSE(peer.irCommConnected());
    EXPECT_EQ(hex(poll()), "");
}

TEST_F(IrDAActuatorPeerTest, SilentPeerAnswersNothingAndCarriesOnWhenBack) {
    connectIrComm(1);
    peer.behaviour.silent = true;
    const QByteArray request = actuatorRequest(0x0B);
    EXPECT_TRUE(sendIFrame(bytes("05 02 00 00") + request).isEmpty());
    EXPECT_TRUE(send(bytes("ff3f01" "78563412" "ffffffff" "01" "00" "00")).isEmpty()) << "nor discovery";
    peer.behaviour.silent = false;
    // The I-frame was taken (the beam broke on the way back): the reply comes with the next poll.
    const QByteArray answer = poll();
    EXPECT_EQ(answer.mid(4, 5), "ZR201");
}

// The program's side of a pseudo-terminal.
QByteArray readFor(int fd, const QByteArray& until, int limitMs) {
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (!got.contains(until) && timer.elapsed() < limitMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, n);
    }
    return got;
}

TEST(IrDAActuatorPeerOnPtyTest, RawDiscoveryFrameOnTheDeviceGetsTheXidAnswer) {
    sim::ActuatorSim actuator;
    sim::IrDAActuatorPeer peer(actuator);
    sim::PtyPeerRunner runner(peer, 9600);
    ASSERT_TRUE(runner.isRunning());
    const int fd = open(runner.devicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);

    const QByteArray xid = sim::sir::encode(QByteArray::fromHex("ff3f01" "78563412" "ffffffff" "01" "00" "00"));
    ASSERT_EQ(write(fd, xid.constData(), size_t(xid.size())), xid.size());
    sim::sir::Decoder decoder;
    decoder.feed(readFor(fd, QByteArray(1, char(0xC1)), 2000));
    close(fd);

    const QList<QByteArray> frames = decoder.takeFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(hex(frames[0].left(2)), "fe bf");
    EXPECT_EQ(frames[0].mid(14), sim::IrDAActuatorPeer::discoveryInfo());
}

}  // namespace
