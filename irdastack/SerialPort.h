#pragma once
// The dongle's serial port on POSIX termios: raw mode at 9600 bit/s, 8 data bits, no parity,
// one stop bit, DTR by dongle type, opened for this process alone. The descriptor is
// non-blocking: the worker waits in poll(), together with its wake-up descriptor, so a release
// never waits behind a read or a write.
#include <QString>
#include <atomic>
#include <cstdint>

#include "ZandrellIrDA/IIrDAStack.h"

namespace ZandrellIrDA {

class SerialPort {
public:
    // What a wait for a byte brought.
    enum class ReadResult { Byte, Nothing, Lost };
    enum class WriteResult { Done, Stopped, Lost };

    SerialPort() = default;
    ~SerialPort() { close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device exclusively (no second opener, in this process or another) and sets it
    // up. False when it cannot be opened, is held by someone else or is no terminal.
    bool open(const QString& devicePath, DongleType dongle);
    void close();
    bool isOpen() const { return fd_.load() >= 0; }

    // Waits up to timeoutMs for a byte (or for wakeFd to become readable, which is then
    // drained). Bytes that arrived together are kept and handed out one per call.
    ReadResult readByte(int wakeFd, int timeoutMs, std::uint8_t* byte);
    // Writes all the bytes, waiting for room as needed, until done, until `stop` is set (checked
    // whenever the port has no room) or until the port is lost.
    WriteResult writeAll(const std::uint8_t* bytes, int count, const std::atomic<bool>& stop, int wakeFd);
    // Waits until everything written has left the wire (the driver's queue is empty and the
    // last byte is out), until `stop` is set or until the port is lost. While bytes are queued
    // the thread sleeps about as long as they take at 9600 bit/s, so a wake-up only looks at
    // `stop`.
    WriteResult drain(const std::atomic<bool>& stop, int wakeFd);
    // Bytes read ahead and not handed out yet: the next readByte returns one without waiting.
    bool hasReadAhead() const { return readPosition_ < readLength_ && readFd_ == fd_.load(); }

private:
    // Set by the client's thread when it opens the port while the worker already runs.
    std::atomic<int> fd_{-1};
    // The reading thread's own.
    int readFd_ = -1;
    std::uint8_t readAhead_[64] = {};
    int readPosition_ = 0;
    int readLength_ = 0;
};

// Drains a wake-up descriptor (an eventfd).
void drainWakeFd(int wakeFd);
// Sleeps up to timeoutMs unless the wake-up descriptor becomes readable (then drained): true
// when it woke the thread.
bool waitForWake(int wakeFd, int timeoutMs);

}  // namespace ZandrellIrDA
