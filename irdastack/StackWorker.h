#pragma once
// The worker of one initialised object: a thread that runs the whole stack and owns the serial
// port, with the 1 ms tick beside it. Each pass runs the stack's polls, writes what the framer
// put in the serial out buffer, and hands one received byte to the framer, waiting up to 500 ms
// for it; so while the line is silent the stack's timers are looked at about every 500 ms.
//
// The worker ends when it is stopped, and by itself when the port is lost (a read or write
// error: the adaptor was unplugged), since nothing can bring the port back; it never spins on a
// dead port.
#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>

#include "SerialPort.h"
#include "TickThread.h"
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

    // Starts the thread; stack code on it finds `owner` (to deliver received bytes and post
    // events). False when the thread cannot be started.
    bool start(CIrDAStack* owner);
    // Opens and sets up the port the worker reads and writes.
    bool openPort(const QString& devicePath, DongleType dongle);
    TickThread::StartResult startTick() { return tick_.start(); }

    // Sets the stop flag, wakes the worker and waits until it has ended.
    void stop();
    void stopTick() { tick_.stop(); }
    void closePort() { port_.close(); }

    // The thread was started and has not been joined yet.
    bool started() const { return thread_.joinable(); }
    // The worker's loop has ended (stopped, or the port was lost).
    bool ended() const { return ended_.load(); }
    bool portLost() const { return portLost_.load(); }
    // Passes run so far: a worker that waits on a silent or dead line adds about two a second.
    std::uint64_t passes() const { return passes_.load(); }

private:
    void run(CIrDAStack* owner);
    void wake();

    SerialPort port_;
    TickThread tick_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> portLost_{false};
    std::atomic<std::uint64_t> passes_{0};
};

}  // namespace ZandrellIrDA
