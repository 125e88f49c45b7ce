#include "SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ZandrellIrDA {
namespace {

bool transient(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// Raw mode at 9600 8N1: no line editing, no echo, no character translation, no software flow
// control; reads return whatever has arrived. Hardware flow control stays as it was.
bool setUp(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(fd, TCSANOW, &t);  // a port that takes only part of it still works
    return true;
}

// DTR held off for the Extended Systems dongle, on for the Quenvax dongle. A port without
// modem lines (a pseudo-terminal) refuses; that is no error.
void setDtr(int fd, DongleType dongle) {
    int dtr = TIOCM_DTR;
    ioctl(fd, dongle == DONGLE_TYPE_QUENVAX ? TIOCMBIS : TIOCMBIC, &dtr);
}

}  // namespace

void drainWakeFd(int wakeFd) {
    std::uint64_t value = 0;
    while (::read(wakeFd, &value, sizeof value) > 0) {
    }
}

bool waitForWake(int wakeFd, int timeoutMs) {
    pollfd p{wakeFd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) return false;
    drainWakeFd(wakeFd);
    return true;
}

bool SerialPort::open(const QString& devicePath, DongleType dongle) {
    close();
    const int fd = ::open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Exclusive: the lock keeps out every other opener that locks (ours, the serial link
    // window's); TIOCEXCL refuses every further open of the terminal but root's.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !setUp(fd) || ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return false;
    }
    setDtr(fd, dongle);
    tcflush(fd, TCIOFLUSH);
    fd_.store(fd);
    return true;
}

void SerialPort::close() {
    const int fd = fd_.exchange(-1);
    if (fd < 0) return;
    ioctl(fd, TIOCNXCL);  // the terminal may outlive us (a pseudo-terminal's other end)
    ::close(fd);
}

SerialPort::ReadResult SerialPort::readByte(int wakeFd, int timeoutMs, std::uint8_t* byte) {
    const int fd = fd_.load();
    // Bytes read ahead belong to the descriptor they came from. Only the reading thread touches
    // the read-ahead, so opening the port from another thread never races it.
    if (fd != readFd_) {
        readFd_ = fd;
        readPosition_ = readLength_ = 0;
    }
    if (readPosition_ < readLength_) {
        *byte = readAhead_[readPosition_++];
        return ReadResult::Byte;
    }
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};  // a negative fd is skipped
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready < 0) return ReadResult::Nothing;  // a signal: the next pass waits again
    if (fds[0].revents & POLLIN) drainWakeFd(wakeFd);
    if (fd < 0 || fds[1].revents == 0) return ReadResult::Nothing;

    const ssize_t n = ::read(fd, readAhead_, sizeof readAhead_);
    if (n > 0) {
        readLength_ = int(n);
        readPosition_ = 1;
        *byte = readAhead_[0];
        return ReadResult::Byte;
    }
    // Readable but no byte (end of file: the other side hung up), or an error other than a
    // retry (EIO: the adaptor was unplugged): the port is gone for good.
    if (n < 0 && transient(errno)) return ReadResult::Nothing;
    return ReadResult::Lost;
}

SerialPort::WriteResult SerialPort::writeAll(const std::uint8_t* bytes, int count, const std::atomic<bool>& stop,
                                            int wakeFd) {
    const int fd = fd_.load();
    if (fd < 0) return WriteResult::Lost;
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, size_t(count - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && !transient(errno)) return WriteResult::Lost;
        if (stop.load()) return WriteResult::Stopped;
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {fd, POLLOUT, 0}};
        if (::poll(fds, 2, 100) > 0) {
            if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) return WriteResult::Lost;
            if (fds[0].revents & POLLIN) drainWakeFd(wakeFd);  // stop is looked at on the next turn
        }
    }
    return WriteResult::Done;
}

SerialPort::WriteResult SerialPort::drain(const std::atomic<bool>& stop, int wakeFd) {
    const int fd = fd_.load();
    if (fd < 0) return WriteResult::Lost;
    // Ten bits a byte at 9600 bit/s.
    constexpr int kBytesPerSecond = 960;
    for (;;) {
        int queued = 0;
        if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
        if (stop.load()) return WriteResult::Stopped;
        waitForWake(wakeFd, std::max(1, queued * 1000 / kBytesPerSecond));
    }
    // The bytes still in the adaptor's own buffer: a character time or two.
    while (tcdrain(fd) != 0) {
        if (errno != EINTR) return WriteResult::Lost;
    }
    return WriteResult::Done;
}

}  // namespace ZandrellIrDA
