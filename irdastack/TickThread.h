#pragma once
// The stack's 1 ms tick: a thread that advances the stack's millisecond count (OnTick) once for
// every millisecond of the monotonic clock, catching up after a late wake-up so the count keeps
// to real time.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ZandrellIrDA {

class TickThread {
public:
    enum class StartResult {
        Started,
        NoResolution,  // the monotonic clock cannot time a millisecond
        NoThread,      // the thread could not be started
    };

    ~TickThread() { stop(); }

    StartResult start();
    void stop();  // returns once the thread has ended; nothing when it does not run
    bool running() const { return thread_.joinable(); }

private:
    void run();

    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
};

}  // namespace ZandrellIrDA
