// The worker's timing against a line the test reads and writes itself, on the monotonic clock:
// a frame's timers start when it has left (discovery slots 55 ms plus the 10 ms turnaround
// apart, the UA wait 500 ms), and nothing an earlier link left in the serial out buffer goes
// out on a new one. A busy machine makes the stack later and this reader later: the tests hold
// the lower bounds with room for the reader and bound the rest only to catch a hang; the
// real-time figures (the spacing of the slots, the length of the UA wait) are measured by bench_irda.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "StackLock.h"
#include "layers/SerialOut.h"
#include "sim/IrDAActuatorPeer.h"
#include "sim/IrDASirCodec.h"
#include "sim/PseudoTerminal.h"
#include "tests/irdacom/StackObjectFixture.h"

using namespace ZandrellIrDA;
using namespace irdacom;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint8_t kXidCommand = 0x3F;
constexpr std::uint8_t kSnrm = 0x93;
constexpr std::uint8_t kDisc = 0x53;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A frame the stack sent, with the times its first and last bytes were read.
struct SeenFrame {
    Clock::time_point start;
    Clock::time_point end;
    QByteArray frame;
    std::uint8_t control() const { return std::uint8_t(frame.at(1)); }
};

class WorkerTimingTest : public StackObjectTest {
protected:
    void SetUp() override {
        StackObjectTest::SetUp();
        ASSERT_TRUE(pty.isOpen());
        mapComPort(1, pty.devicePath());
    }
    void TearDown() override {
        releaseStack();
        StackObjectTest::TearDown();
    }

    // Reads the line and lets the object's events run, each millisecond, for up to `ms` or
    // until `done` holds. `answer` may write back at once to each frame as it ends.
    bool watch(int ms, const std::function<bool()>& done,
               const std::function<void(const SeenFrame&)>& answer = {}) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            if (done()) return true;
            pollfd p{pty.peerFd(), POLLIN, 0};
            if (poll(&p, 1, 1) > 0) {
                const auto now = Clock::now();
                char buffer[256];
                const ssize_t n = ::read(pty.peerFd(), buffer, sizeof buffer);
                for (ssize_t i = 0; i < n; ++i) {
                    if (!frameStart) frameStart = now;
                    decoder.feed(QByteArrayView(buffer + i, 1));
                    if (std::uint8_t(buffer[i]) != 0xC1) continue;
                    for (const QByteArray& f : decoder.takeFrames()) {
                        frames.push_back({*frameStart, now, f});
                        if (answer) answer(frames.back());
                    }
                    frameStart.reset();
                }
            }
            QCoreApplication::processEvents();
        }
        return done();
    }
    void send(const QByteArray& frame) {
        const QByteArray bytes = sim::sir::encode(frame);
        ASSERT_EQ(::write(pty.peerFd(), bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    std::vector<SeenFrame> framesWith(std::uint8_t control) const {
        std::vector<SeenFrame> found;
        for (const SeenFrame& f : frames)
            if (f.control() == control) found.push_back(f);
        return found;
    }

    PseudoTerminal pty;
    sim::sir::Decoder decoder;
    std::optional<Clock::time_point> frameStart;
    std::vector<SeenFrame> frames;
};

// On a silent line the discovery slots follow each other at the 55 ms slot timer plus the
// 10 ms turnaround: the slot timer starts when the XID has gone out, and the worker wakes for it
// on time (not at its next pass, up to a tick later).
TEST_F(WorkerTimingTest, DiscoverySlotsOnASilentLineAreAbout65MsApart) {
    ASSERT_EQ(stack->Initialise(1, DONGLE_TYPE_ESI), S_OK);
    ASSERT_TRUE(watch(5000, [&] { return framesWith(kXidCommand).size() >= 7; }));

    std::vector<double> gaps;
    const std::vector<SeenFrame> xids = framesWith(kXidCommand);
    for (std::size_t i = 1; i < xids.size(); ++i) {
        if (xids[i].frame.at(12) == 0) continue;  // a new discovery begins
        gaps.push_back(msBetween(xids[i - 1].start, xids[i].start));
    }
    ASSERT_GE(gaps.size(), 6u);
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps[gaps.size() / 2];
    // The slot timer counts whole milliseconds, and this reader may see a frame a little late.
    EXPECT_GE(median, 63.0) << "55 ms slot and 10 ms turnaround";
    EXPECT_LT(median, 1000.0) << "discovery goes on slot after slot";
}

// A device answers the discovery but not the SNRM: the link gives up 500 ms after the SNRM has
// gone out and the client hears of it.
TEST_F(WorkerTimingTest, TheUaWaitEnds500MsAfterTheSnrmWentOut) {
    std::optional<Clock::time_point> disconnected;
    sink.also = [&] {
        if (sink.seen.back().code == irdaEvDisconnect && !disconnected) disconnected = Clock::now();
    };
    ASSERT_EQ(stack->Initialise(1, DONGLE_TYPE_ESI), S_OK);
    // Answer in slot 0 as an IrCOMM device, the way the simulated actuator does.
    const auto answerXid = [this](const SeenFrame& f) {
        if (f.control() != kXidCommand || f.frame.at(12) != 0) return;
        QByteArray xid = QByteArray::fromHex("febf01") + QByteArray::fromHex("01001d4b");
        xid += f.frame.mid(3, 4);  // to the discoverer
        xid += QByteArray::fromHex("000000") + sim::IrDAActuatorPeer::discoveryInfo();
        xid[11] = f.frame.at(11);  // its slot code
        send(xid);
    };
    ASSERT_TRUE(watch(10000, [&] { return disconnected.has_value(); }, answerXid));

    const std::vector<SeenFrame> snrms = framesWith(kSnrm);
    ASSERT_EQ(snrms.size(), 1u);
    const double ms = msBetween(snrms.front().end, *disconnected);
    // This reader may see the SNRM late on a busy machine, which shortens the measure by as much:
    // the 500 ms themselves are held on the stack's own clock (the IrLAP connect tests) and
    // measured in real time by bench_irda. Here the wait runs on the worker and ends.
    EXPECT_GE(ms, 250.0) << "the wait is not cut short";
    EXPECT_LT(ms, 3000.0) << "the wait ends";
}

// A DISC that an earlier object's release left in the serial out buffer never goes out on the
// next object's line, and that object's worker runs.
TEST_F(WorkerTimingTest, NothingLeftInTheOutBufferGoesOutOnANewLink) {
    const QByteArray disc = sim::sir::encode(QByteArray::fromHex("a3") + char(kDisc));
    {
        std::lock_guard lock(StackMutex());
        for (const char c : disc) irda::PutTxByte(std::uint8_t(c));
    }
    ASSERT_EQ(stack->Initialise(1, DONGLE_TYPE_ESI), S_OK);
    ASSERT_TRUE(watch(3000, [&] { return !frames.empty(); }));
    EXPECT_TRUE(framesWith(kDisc).empty());
    EXPECT_EQ(frames.front().control(), kXidCommand) << "the new link's first frame is its discovery";
    EXPECT_FALSE(object().worker().ended());
}

}  // namespace
