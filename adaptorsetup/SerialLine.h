#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace adaptor {

// The utility's serial line to the adaptor: a port number (1 to 255) mapped to a device path,
// opened raw at 9600 bit/s, 8 data bits, no parity, one stop bit and no flow control; the line
// settings are never changed afterwards.
//
// Bytes that arrive are collected into a receive buffer; when an event loop runs, a socket
// notifier collects them as they come, so a wait that lets events run wakes at once on a reply.
// The line is held exclusively: a second opener of the device, root included, is refused.
// A line that hangs up (the device unplugged, the far end closed) is released as soon as a read
// or write meets it: it is then closed, a send fails at once, and only a new open takes the
// device again. Every operation is safe on a closed or vanished line: a send fails, nothing is
// waiting.
class SerialLine {
public:
    SerialLine();
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // The port number; taken into account at the next open.
    void setCommPort(int port) { port_ = port; }
    int commPort() const { return port_; }

    // False when the device does not exist, cannot be opened, is not a terminal or is held by
    // another opener.
    bool open();
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Writes one byte; false when the line is closed or the write failed.
    bool output(std::uint8_t byte);
    // The number of received bytes waiting.
    int inBufferCount();
    // Takes up to maxBytes waiting bytes, unchanged, oldest first.
    QByteArray input(int maxBytes);

private:
    void collect();
    void release();
    void releaseIfGone(int error);

    int port_ = 1;
    int fd_ = -1;
    QByteArray received_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace adaptor
