// The SIR framer against the simulated peer's own codec and bitwise CRC: exact bytes on the
// line, the FCS, and how the receiver finds, abandons and limits frames.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "layers/Fcs.h"
#include "layers/IrLapContext.h"
#include "layers/SerialOut.h"
#include "layers/SirFramer.h"
#include "layers/Timebase.h"
#include "layers/Turnaround.h"
#include "sim/IrDAFcs.h"
#include "sim/IrDASirCodec.h"
#include "tests/irdastack/StackHarness.h"
#include "tests/support/Bytes.h"

using namespace irda;

namespace {

QByteArray OutBuffer() { return QByteArray(reinterpret_cast<const char*>(SerialOut::buffer.data()), SerialOut::count); }


class SirFramerTest : public ::testing::Test {
protected:
    void SetUp() override {
        irdatest::resetLowerLayers();
        InitFramer();
        Turnaround::idleHook = [](std::chrono::nanoseconds) { AdvanceTick(1); };
    }
    void TearDown() override { Turnaround::reset(); }

    // Sends header and data as one frame; returns what went into the out buffer.
    QByteArray send(const QByteArray& header, const QByteArray& data) {
        FrameDescriptor frame;
        frame.headerLength = std::uint8_t(header.size());
        std::copy(header.begin(), header.end(), frame.header.begin());
        frame.data = bytePointer(data);
        frame.dataLength = std::uint8_t(data.size());
        SerialOut::reset();
        SendFrame(&frame);
        return OutBuffer();
    }
    // Feeds line bytes to the receiver; returns the frame handed to IrLAP, if any, and lets
    // IrLAP release it.
    std::optional<QByteArray> receive(const QByteArray& line) {
        for (const char c : line) PumpFramer(PumpMode::Receive, std::uint8_t(c));
        FrameDescriptor* frame = IrLap::lap.pendingRx;
        if (!frame) return std::nullopt;
        IrLap::lap.pendingRx = nullptr;
        QByteArray bytes(reinterpret_cast<const char*>(frame->data), frame->dataLength);
        ReleaseRxFrame();
        return bytes;
    }
};

struct GoldenFrame {
    const char* what;
    QByteArray header;
    QByteArray data;
    QByteArray line;  // after the ten extra BOFs
};

TEST_F(SirFramerTest, FramesGoOutByteExactWithEscapesWhereverTheyFall) {
    const std::vector<GoldenFrame> frames = {
        {"RR, nothing to escape", QByteArray::fromHex("0311"), {}, QByteArray::fromHex("c0" "0311" "2724" "c1")},
        {"escapable header bytes", QByteArray::fromHex("c17d"), QByteArray::fromHex("01"),
         QByteArray::fromHex("c0" "7de1" "7d5d" "01" "bfc7" "c1")},
        {"escapable data bytes", QByteArray::fromHex("0310"), QByteArray::fromHex("c0557dc1"),
         QByteArray::fromHex("c0" "0310" "7de0" "55" "7d5d" "7de1" "0c59" "c1")},
        {"both FCS bytes escapable (0xC07D)", QByteArray::fromHex("034e"), QByteArray::fromHex("74"),
         QByteArray::fromHex("c0" "034e" "74" "7d5d" "7de0" "c1")},
    };
    for (const GoldenFrame& f : frames) {
        SCOPED_TRACE(f.what);
        const QByteArray out = send(f.header, f.data);
        EXPECT_EQ(out, QByteArray(kExtraBofs, char(0xFF)) + f.line);

        // The peer's own codec and CRC take it as the frame that was sent.
        sim::sir::Decoder decoder;
        decoder.feed(out);
        EXPECT_EQ(decoder.takeFrames(), QList<QByteArray>{f.header + f.data});
        EXPECT_EQ(decoder.badFrames(), 0);
    }
}

TEST_F(SirFramerTest, FcsAgreesWithABitwiseCrc) {
    EXPECT_EQ(sim::irdaFcs("123456789"), 0x906E);  // the CRC-16/X-25 check value
    std::vector<QByteArray> inputs = {{}, "123456789", QByteArray(66, char(0xFF)), QByteArray(66, '\0')};
    QByteArray every;
    for (int i = 0; i < 256; ++i) every.append(char(i));
    inputs.push_back(every);
    std::uint16_t seed = 1;
    for (int length : {1, 2, 7, 33, 66}) {
        QByteArray pseudoRandom;
        for (int i = 0; i < length; ++i) pseudoRandom.append(char((seed = std::uint16_t(seed * 25173 + 13849)) >> 8));
        inputs.push_back(pseudoRandom);
    }
    for (const QByteArray& in : inputs) {
        const std::uint16_t fcs = std::uint16_t(~UpdateFcs(kFcsInitial, bytePointer(in), std::size_t(in.size())));
        EXPECT_EQ(fcs, sim::irdaFcs(in)) << in.toHex().toStdString();
        // The register over the frame and its FCS (low byte first) ends at the good value.
        const QByteArray whole = in + char(fcs & 0xFF) + char(fcs >> 8);
        EXPECT_EQ(UpdateFcs(kFcsInitial, bytePointer(whole), std::size_t(whole.size())), kFcsGood);
    }
}

TEST_F(SirFramerTest, EveryFrameWaitsTheTurnaroundAndIsReportedSent) {
    const std::uint32_t before = GetTickMs();
    const QByteArray out = send(QByteArray::fromHex("fe93"), {});
    EXPECT_GE(GetTickMs() - before, kTurnaroundMs);
    EXPECT_TRUE(out.startsWith(QByteArray(10, char(0xFF)) + char(0xC0)));
    EXPECT_NE(out.at(10), char(0xFF));
    EXPECT_TRUE(IrLap::lap.txDonePending);
    EXPECT_EQ(IrLap::lap.lastSentControl, 0x93);
    EXPECT_FALSE(Framer::state.transmitting);
}

// A good frame for the receiver: address 0xFF passes IrLAP's filter in NDM.
QByteArray Frame(int length) {
    QByteArray f(length, '\0');
    f[0] = char(0xFF);
    for (int i = 1; i < length; ++i) f[i] = char(i);
    return f;
}

struct ReceiveCase {
    const char* what;
    QByteArray line;
    std::optional<QByteArray> delivered;
};

TEST_F(SirFramerTest, ReceiverFindsAbandonsAndLimitsFrames) {
    const QByteArray frame = Frame(6);
    const QByteArray encoded = sim::sir::encode(frame);
    const QByteArray body = encoded.mid(11);  // after the extra BOFs and the BOF
    const QByteArray escapes = QByteArray::fromHex("ffc07dc1");
    const QByteArray maxFrame = Frame(66);  // 68 bytes with the FCS
    const QByteArray badFcs = QByteArray(encoded).replace(13, 1, "\x55");

    const std::vector<ReceiveCase> cases = {
        {"a plain frame", encoded, frame},
        {"C0 C0 C0 is one frame start", QByteArray::fromHex("c0c0c0") + body, frame},
        {"escaped bytes come back as sent", sim::sir::encode(escapes), escapes},
        {"68 bytes with the FCS: 66 go to IrLAP", sim::sir::encode(maxFrame), maxFrame},
        {"a 69th byte abandons the frame", sim::sir::encode(Frame(67)), std::nullopt},
        {"7D C1 abandons the frame", encoded.left(15) + QByteArray::fromHex("7dc1") + body, std::nullopt},
        {"7D C0 starts a new frame", encoded.left(15) + QByteArray::fromHex("7dc0") + body, frame},
        {"a wrong FCS is dropped", badFcs, std::nullopt},
        {"EOF right after BOF is no frame", QByteArray::fromHex("c0c1"), std::nullopt},
        // Good FCS but no room for address and control: nothing reaches IrLAP.
        {"an empty frame is dropped", sim::sir::encode(QByteArray()), std::nullopt},
        {"a one-byte frame is dropped", sim::sir::encode(QByteArray(1, char(0xFF))), std::nullopt},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(receive(c.line), c.delivered);
        // The receiver hunts again: the next frame comes through.
        EXPECT_EQ(receive(encoded), frame);
    }
}

TEST_F(SirFramerTest, ReceiverHoldsAFrameUntilIrLapReleasesIt) {
    const QByteArray first = Frame(4);
    for (const char c : sim::sir::encode(first)) PumpFramer(PumpMode::Receive, std::uint8_t(c));
    ASSERT_NE(IrLap::lap.pendingRx, nullptr);
    // Bytes that arrive meanwhile are ignored, so the held frame stays intact.
    for (const char c : sim::sir::encode(Frame(9))) PumpFramer(PumpMode::Receive, std::uint8_t(c));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(IrLap::lap.pendingRx->data), IrLap::lap.pendingRx->dataLength),
              first);
    IrLap::lap.pendingRx = nullptr;
    ReleaseRxFrame();
    EXPECT_EQ(receive(sim::sir::encode(Frame(5))), Frame(5));
}

TEST_F(SirFramerTest, FramesForOtherAddressesAreReleasedAtOnce) {
    QByteArray other = Frame(5);
    other[0] = char(0x43);  // a connection address, not broadcast
    EXPECT_EQ(receive(sim::sir::encode(other)), std::nullopt);
    EXPECT_EQ(receive(sim::sir::encode(Frame(5))), Frame(5));
}

TEST(SerialOutTest, AFullOutBufferDropsBytesInsteadOfOverrunning) {
    SerialOut::reset();
    for (int i = 0; i < SerialOut::kSize + 10; ++i) PutTxByte(std::uint8_t(i));
    EXPECT_EQ(SerialOut::count, SerialOut::kSize);
    EXPECT_EQ(SerialOut::droppedBytes, 10u);
    EXPECT_EQ(SerialOut::buffer[SerialOut::kSize - 1], std::uint8_t(SerialOut::kSize - 1));
    EXPECT_TRUE(SerialOut::transmitPending);
}

// What the receiver knows of a frame still coming in: the fewest bytes before it can end, so
// the worker can let them arrive together.
struct StillToCome {
    const char* line;  // hex, as received so far
    int bytes;
};

class BytesStillToCome : public SirFramerTest, public ::testing::WithParamInterface<StillToCome> {};

TEST_P(BytesStillToCome, FollowFromWhatTheReceiverHasSeen) {
    receive(QByteArray::fromHex(GetParam().line));
    EXPECT_EQ(RxBytesStillToCome(), GetParam().bytes) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Lines, BytesStillToCome,
                         ::testing::Values(StillToCome{"", 0},                 // nothing under way
                                           StillToCome{"55", 0},               // noise, no frame
                                           StillToCome{"ffff", 6},             // extra BOFs: BOF and a short frame
                                           StillToCome{"ffc0", 5},             // address, control, FCS, EOF
                                           StillToCome{"c001", 4},
                                           StillToCome{"c00102", 3},           // FCS and EOF
                                           StillToCome{"c0010203", 2},
                                           StillToCome{"c001020304", 1},       // EOF may come next
                                           StillToCome{"c001020304050607", 1},
                                           StillToCome{"c0017d", 4},           // the escaped byte counts
                                           StillToCome{"c001020304c1", 0}));  // ended (a bad FCS)

}  // namespace
