#pragma once
// The layers of the stack are module-level data that the worker runs. The worker holds this
// lock for each pass of the stack's polls and for each received byte it hands to the framer;
// every other thread that touches the layers (Initialise starting them, release closing them)
// holds it too, so a second object's Initialise never races a running worker.
//
// The lock knows which thread holds it, so that the entry points that need it can assert that
// their caller took it (AssertStackLocked, in debug builds).
#include <atomic>
#include <mutex>
#include <thread>

namespace ZandrellIrDA {

class StackLock {
public:
    void lock() {
        mutex_.lock();
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    void unlock() {
        owner_.store(std::thread::id(), std::memory_order_relaxed);
        mutex_.unlock();
    }
    bool heldByThisThread() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
};

StackLock& StackMutex();

// Debug builds stop here when the calling thread does not hold the stack lock.
void AssertStackLocked();

}  // namespace ZandrellIrDA
