// A peer on a pseudo-terminal answers what is written to the device path, keeps to the bit rate
// it is paced at, sends its timed messages, and gets a long stream through a full terminal buffer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "sim/ActuatorSim.h"
#include "sim/DataBlock.h"
#include "sim/PtyPeerRunner.h"
#include "tests/sim/SimTestSupport.h"

using namespace simtest;

namespace {

// The program's side of the pseudo-terminal.
class Device {
public:
    explicit Device(const QString& path) : fd_(open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~Device() {
        if (fd_ >= 0) close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    bool write(const QByteArray& bytes) { return ::write(fd_, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
    // Reads until `count` bytes have come, or `until` is among them, or two seconds have passed.
    QByteArray read(qsizetype count, const QByteArray& until = {}) {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < count && (until.isEmpty() || !got.contains(until)) && timer.elapsed() < 2000) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, size_t(std::min<qsizetype>(count - got.size(), sizeof buffer)));
            if (n > 0) got.append(buffer, n);
        }
        return got;
    }

private:
    int fd_;
};

TEST(PtyPeerRunnerTest, RequestWrittenToTheDevicePathIsAnsweredAndLogged) {
    sim::ActuatorSim actuator;
    sim::PtyPeerRunner runner(actuator);
    ASSERT_TRUE(runner.isRunning());
    runner.call([&] { actuator.model().setVersion("V312"); });

    Device device(runner.devicePath());
    ASSERT_TRUE(device.isOpen());
    const QByteArray request = actuatorRequest(0x0B);
    ASSERT_TRUE(device.write(request.left(4)));
    ASSERT_TRUE(device.write(request.mid(4)));
    EXPECT_EQ(device.read(12), actuatorReply({0x59, 0x0B, 'V', '3', '1', '2'}));
    EXPECT_EQ(runner.requestLog(), QList<QByteArray>{request});
}

TEST(PtyPeerRunnerTest, PacedExchangeTakesAtLeastTheWireTimeOfBothFrames) {
    sim::ActuatorSim actuator;
    sim::PtyPeerRunner runner(actuator, 9600);
    ASSERT_TRUE(runner.isRunning());
    Device device(runner.devicePath());
    ASSERT_TRUE(device.isOpen());

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(device.write(actuatorRequest(0x0B)));
        EXPECT_EQ(device.read(12).size(), 12);
        // The peer answers only once the request's 11 bytes are whole, and its 12 bytes then take
        // their own time: 23 bytes of 10 bits at 9600 bit/s are 23.96 ms on the wire.
        EXPECT_GE(timer.nsecsElapsed(), 23 * 10 * 1'000'000'000LL / 9600);
    }
}

TEST(PtyPeerRunnerTest, SpoolMessagesFollowEachOtherWhileSpooling) {
    sim::ActuatorSim actuator;
    sim::PtyPeerRunner runner(actuator);
    ASSERT_TRUE(runner.isRunning());
    Device device(runner.devicePath());
    ASSERT_TRUE(device.isOpen());

    ASSERT_TRUE(device.write(actuatorRequest(0x29, 0x01)));
    EXPECT_EQ(device.read(12), actuatorReply({0x59, 0x29, 0x01, 0, 0, 0}));
    const QByteArray spool = device.read(2 * 23);
    ASSERT_EQ(spool.size(), 2 * 23);
    EXPECT_TRUE(spool.startsWith("SPOOL"));
    EXPECT_TRUE(spool.mid(23).startsWith("SPOOL"));
    // A "SPOOL" message may still come before the stop is answered.
    ASSERT_TRUE(device.write(actuatorRequest(0x29, 0x00)));
    const QByteArray stopReply = actuatorReply({0x59, 0x29, 0x00, 0, 0, 0});
    EXPECT_TRUE(device.read(1000, stopReply).contains(stopReply));
    bool spooling = true;
    runner.call([&] { spooling = actuator.spooling(); });
    EXPECT_FALSE(spooling);
}

TEST(PtyPeerRunnerTest, StreamLongerThanTheTerminalBufferArrivesWhole) {
    sim::ActuatorSim actuator;
    actuator.model().fillEventLog(1024);
    sim::PtyPeerRunner runner(actuator);
    ASSERT_TRUE(runner.isRunning());
    Device device(runner.devicePath());
    ASSERT_TRUE(device.isOpen());

    ASSERT_TRUE(device.write(actuatorRequest(0x2A, 0x00, 127)));
    const QByteArray stream = device.read(12 + 128 * 136);
    ASSERT_EQ(stream.size(), 12 + 128 * 136);
    for (int i = 0; i < 128; ++i) {
        const QByteArray message = stream.mid(12 + 136 * i, 136);
        ASSERT_TRUE(message.startsWith("BLOCK")) << i;
        ASSERT_EQ(at(message, 5), i);
        ASSERT_TRUE(sim::dataBlockGood(message.mid(5))) << i;
    }
}

}  // namespace
