#pragma once
// The worker of one initialised object: a thread that runs the whole stack and owns the serial
// port. Each pass hands the client's latest request to the application channel, runs the
// stack's polls, and writes what the framer put in the serial out buffer, then waits until the
// frame has left the wire before the next pass (so the timers a sent frame starts run from
// then). Otherwise it hands one received byte to the framer, sleeping until a byte arrives or
// the stack's next timer comes due (at most 500 ms). While a frame is coming in it lets the
// bytes the frame must still have arrive together instead of waking for each.
//
// A worker that loses its port (a read or write error: the adaptor was unplugged) ends the
// link as a lost beam does (the client gets the disconnect event) and stops; it never spins on
// a dead port.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "SerialPort.h"
#include "ZandrellIrDA/IIrDAStack.h"

namespace ZandrellIrDA {

class CIrDAStack;

class StackWorker {
public:
    // The longest a pass waits for a byte (less when a stack timer comes due sooner).
    static constexpr int kReadWaitMs = 500;

    StackWorker();
    ~StackWorker();
    StackWorker(const StackWorker&) = delete;
    StackWorker& operator=(const StackWorker&) = delete;

    // Opens and sets up the port the worker reads and writes.
    bool openPort(const QString& devicePath, DongleType dongle);
    // Starts the thread on the open port; stack code on it finds `owner` (to deliver received
    // bytes and post events). False when the thread cannot be started.
    bool start(CIrDAStack* owner);

    // Any thread: the client's request, kept until the worker's next pass hands it to the
    // application channel; a request not yet handed over is replaced.
    void handOver(const QByteArray& bytes);
    // After the caller has asked the stack to close its link: lets the worker run until the
    // link is down (the peer has had its DISC and answered), at most `limit`; the worker then
    // ends by itself.
    void runUntilLinkDown(std::chrono::milliseconds limit);
    // Sets the stop flag, wakes the worker and waits until it has ended.
    void stop();
    void closePort() { port_.close(); }

    // The thread was started and has not been joined yet.
    bool started() const { return thread_.joinable(); }
    // The worker's loop has ended (stopped, the link closed, or the port was lost).
    bool ended() const { return ended_.load(); }
    bool portLost() const { return portLost_.load(); }
    // Passes run so far: a worker that waits on a silent line adds a few a second.
    std::uint64_t passes() const { return passes_.load(); }

    // The name the worker's thread carries (seen in /proc and by debuggers).
    static constexpr const char* kThreadName = "zr-irda-worker";

private:
    void run(CIrDAStack* owner);
    // One pass of the stack under the lock; the bytes to write go to `out`.
    struct Pass {
        int outCount = 0;
        int readWaitMs = 0;
        int settleBytes = 0;  // bytes the frame coming in must still have
        bool linkClosed = false;
    };
    Pass runPass(std::uint8_t* out);
    // Writes a frame and waits until it has left the wire; false when the port is lost.
    bool writeFrame(const std::uint8_t* bytes, int count);
    void loseLink();
    void wake();

    SerialPort port_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> closing_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> portLost_{false};
    std::atomic<std::uint64_t> passes_{0};
    std::mutex endLock_;
    std::condition_variable endSignal_;

    std::mutex requestLock_;
    QByteArray request_;
    bool requestWaiting_ = false;
};

}  // namespace ZandrellIrDA
