/*
 * Checks that the pseudo-terminal carries bytes unchanged in both directions between the device
 * opened by its path and the peer descriptor.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "sim/PseudoTerminal.h"

namespace {

// Waits up to waitMs for the first bytes, then reads on until 50 ms pass with nothing new, since
// one write may arrive in pieces. Silence, end of file or an error ends it with what was
// collected, possibly nothing.
QByteArray readAvailable(int fd, int waitMs) {
    QByteArray out;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, waitMs) > 0) {
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, int(n));
        waitMs = 50;
    }
    return out;
}

TEST(PseudoTerminal, BytesPassBothWaysUntouched) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    EXPECT_TRUE(pty.devicePath().startsWith("/dev/pts/"));

    // O_NOCTTY keeps the device from becoming the controlling terminal of the test process.
    const int device = open(pty.devicePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(device, 0);
    // Raw mode: CR, LF, XON/XOFF and zero bytes pass as they are.
    const QByteArray frame("HHC02\x0b\0\0\r\n\x11\x13", 12);
    ASSERT_EQ(write(device, frame.constData(), frame.size()), frame.size());
    EXPECT_EQ(readAvailable(pty.peerFd(), 1000), frame);

    ASSERT_EQ(write(pty.peerFd(), frame.constData(), frame.size()), frame.size());
    EXPECT_EQ(readAvailable(device, 1000), frame);
    close(device);
}

}  // namespace
