// The worker and its serial port on a pseudo-terminal: the port's settings and exclusive open,
// the stack's bytes going out, a release while the worker runs, and an unplugged adaptor.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <atomic>

#include "ModuleCounts.h"
#include "SerialPort.h"
#include "StackLock.h"
#include "layers/SerialOut.h"
#include "sim/PseudoTerminal.h"
#include "tests/irdacom/StackObjectFixture.h"

using namespace ZandrellIrDA;
using namespace irdacom;

namespace {

// Reads what the far end of the pty has received until `count` bytes are in (at most 2 s).
QByteArray readPeer(int fd, int count) {
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < count && clock.elapsed() < 2000) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, n);
    }
    return got;
}

// A pty whose far end the test can close, as pulling out the adaptor does.
struct UnpluggablePty {
    UnpluggablePty() {
        char name[256] = {};
        int device = -1;
        if (openpty(&peer, &device, name, nullptr, nullptr) == 0) {
            close(device);  // the stack opens the device by its path
            path = QString::fromLocal8Bit(name);
        }
    }
    ~UnpluggablePty() { unplug(); }
    void unplug() {
        if (peer >= 0) close(peer);
        peer = -1;
    }
    int peer = -1;
    QString path;
};

TEST(SerialPortTest, IsSetUpAt9600EightNoneOneAndOpenedExclusively) {
    PseudoTerminal pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.devicePath(), DONGLE_TYPE_ESI));

    termios t{};
    ASSERT_EQ(tcgetattr(pty.peerFd(), &t), 0);  // the far end sees the device's settings
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u) << "raw mode";
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);

    SerialPort second;
    EXPECT_FALSE(second.open(pty.devicePath(), DONGLE_TYPE_QUENVAX)) << "a port already held";
    port.close();
    EXPECT_TRUE(second.open(pty.devicePath(), DONGLE_TYPE_QUENVAX)) << "free again once closed";
}

TEST_F(StackObjectTest, WorkerWritesWhatTheFramerPutOut) {
    PseudoTerminal pty;
    mapComPort(3, pty.devicePath());
    ASSERT_EQ(stack->Initialise(3, DONGLE_TYPE_ESI), S_OK);
    const QByteArray frame("\xFF\xFF\xC0\x01\x02\xC1", 6);
    {
        std::lock_guard lock(StackMutex());
        for (char c : frame) irda::PutTxByte(std::uint8_t(c));
    }
    EXPECT_EQ(readPeer(pty.peerFd(), frame.size()), frame);
}

TEST_F(StackObjectTest, ReleaseWhileTheWorkerRunsStopsItFirst) {
    PseudoTerminal pty;
    mapComPort(1, pty.devicePath());
    ASSERT_EQ(stack->Initialise(1, DONGLE_TYPE_QUENVAX), S_OK);
    ASSERT_TRUE(settle([&] { return object().worker().passes() > 0; }));
    EXPECT_FALSE(ModuleCounts::canUnload());

    releaseStack();
    EXPECT_TRUE(ModuleCounts::canUnload()) << "no object and no worker left";
    SerialPort again;
    EXPECT_TRUE(again.open(pty.devicePath(), DONGLE_TYPE_ESI)) << "the port was closed and let go";
}

// The client hears of it as of a lost beam: the link is down.
TEST_F(StackObjectTest, UnpluggedAdaptorEndsTheWorkerAndTheLink) {
    UnpluggablePty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    mapComPort(2, pty.path);
    ASSERT_EQ(stack->Initialise(2, DONGLE_TYPE_ESI), S_OK);
    ASSERT_TRUE(settle([&] { return object().worker().passes() > 0; }));

    pty.unplug();
    ASSERT_TRUE(settle([&] { return object().worker().ended(); }, 5000));
    EXPECT_TRUE(object().worker().portLost());
    ASSERT_TRUE(settle([&] { return !sink.seen.empty(); }));
    EXPECT_EQ(sink.seen.back().code, irdaEvDisconnect);
    const std::uint64_t passes = object().worker().passes();
    settle([] { return false; }, 100);
    EXPECT_EQ(object().worker().passes(), passes) << "nothing runs on a dead port";
    releaseStack();
    EXPECT_TRUE(ModuleCounts::canUnload());
}

}  // namespace
