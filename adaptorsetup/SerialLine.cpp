#include "adaptorsetup/SerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>

#include "platform/PortMap.h"

namespace adaptor {

namespace {

// 9600 bit/s, 8N1, raw bytes, no flow control, reads that never block.
bool setLine(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// With VMIN=0 and VTIME=0 a line with nothing waiting and a line that has hung up (the device
// unplugged, the far end closed) both read 0; only the hung-up one reports itself hung up.
bool hungUp(int fd) {
    pollfd line{fd, POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool transient(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

SerialLine::SerialLine() = default;

SerialLine::~SerialLine() { close(); }

bool SerialLine::open() {
    if (isOpen()) return true;
    const QByteArray path = platform::devicePathForPort(port_).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Held exclusively while open, so a second program cannot take the adaptor's line and its
    // answers. TIOCEXCL refuses a further open to everyone but root; the lock refuses root too
    // (and every other program that locks its port). It is taken before the line is touched, so
    // a refused open leaves the holder's line as it was.
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0 || !setLine(fd)) {
        ::close(fd);
        return false;
    }
    notifier_.reset();
    fd_ = fd;
    received_.clear();
    if (QCoreApplication::instance()) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { collect(); });
    }
    return true;
}

void SerialLine::close() {
    release();
    notifier_.reset();
    received_.clear();
}

// Lets the device go: no more notifications, the exclusive hold and the lock given up with the
// descriptor. The notifier object itself stays (disabled) until the next open or close, as this
// may run inside its own notification.
void SerialLine::release() {
    if (notifier_) notifier_->setEnabled(false);
    if (fd_ >= 0) {
        ioctl(fd_, TIOCNXCL);  // the terminal may outlive us (a pseudo-terminal's other end)
        ::close(fd_);
    }
    fd_ = -1;
}

// After a read or write that moved no byte (error 0 when it returned 0): an error other than a
// retry (EIO: the adaptor was unplugged) or a hung-up line means the line has gone for good.
void SerialLine::releaseIfGone(int error) {
    if ((error != 0 && !transient(error)) || hungUp(fd_)) release();
}

bool SerialLine::output(std::uint8_t byte) {
    if (!isOpen()) return false;
    const char c = char(byte);
    for (;;) {
        const ssize_t n = ::write(fd_, &c, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        releaseIfGone(n < 0 ? errno : 0);
        return false;
    }
}

int SerialLine::inBufferCount() {
    collect();
    return int(received_.size());
}

QByteArray SerialLine::input(int maxBytes) {
    collect();
    const qsizetype count = std::min<qsizetype>(std::max(maxBytes, 0), received_.size());
    const QByteArray taken = received_.left(count);
    received_.remove(0, count);
    return taken;
}

// Moves whatever the driver holds into the receive buffer. A line that has gone (the device
// was unplugged, the far end hung up) is released: it would otherwise notify without end, every
// notification reading nothing, and keep a core busy while the window waits for the user.
// Bytes that came before it went stay waiting.
void SerialLine::collect() {
    if (!isOpen()) return;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            received_.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        releaseIfGone(n < 0 ? errno : 0);
        return;
    }
}

}  // namespace adaptor
