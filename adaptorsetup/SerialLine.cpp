#include "adaptorsetup/SerialLine.h"

#include <fcntl.h>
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

}  // namespace

SerialLine::SerialLine() = default;

SerialLine::~SerialLine() { close(); }

bool SerialLine::open() {
    if (isOpen()) return true;
    const QByteArray path = platform::devicePathForPort(port_).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Held exclusively while open, so a second program cannot take the adaptor's line.
    if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0 || !setLine(fd)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    received_.clear();
    if (QCoreApplication::instance()) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { collect(); });
    }
    return true;
}

void SerialLine::close() {
    notifier_.reset();
    if (fd_ >= 0) {
        ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
    fd_ = -1;
    received_.clear();
}

bool SerialLine::output(std::uint8_t byte) {
    if (!isOpen()) return false;
    const char c = char(byte);
    for (;;) {
        const ssize_t n = ::write(fd_, &c, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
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
// was unplugged, the far end hung up) stops notifying, so a wait does not spin on it.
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
        // A raw line that has nothing reads 0 (or EAGAIN); any other error means it has gone.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && notifier_) notifier_->setEnabled(false);
        return;
    }
}

}  // namespace adaptor
