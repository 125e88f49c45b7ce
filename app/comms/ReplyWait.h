#pragma once

// A scope that the receive paths ask about: held while an object of the kind lives, by any
// number of nested holders (a wait's step may run another command's wait). One user-interface
// thread: a count, no lock. Each kind has a count of its own.
template <typename Kind>
class HeldScope {
public:
    HeldScope() { ++holders_; }
    ~HeldScope() { --holders_; }
    HeldScope(const HeldScope&) = delete;
    HeldScope& operator=(const HeldScope&) = delete;

    // True while any holder of this kind lives.
    static bool Held() { return holders_ > 0; }

private:
    static inline int holders_ = 0;
};

// Held while a command waits for its reply or stream: every step of a wait holds one
// (CoreExchange::StepMs), so the core exchange, the block and EEPROM block fetches, the data
// logger's stream and the setting tool's chunk and configuration waits all do. (So do the few
// pauses made of steps before a request goes out; the request's frame drops anything half
// received then.)
//
// The receive paths ask Held() before they take a quiet line for a broken message: while a
// command waits, a message whose bytes pause (a link layer recovering by itself) and then come
// is still completed, and only the waiter's give-up, a lost link or the next frame drops it
// (MessageCutter::DropBrokenMessage).
class ReplyWait : public HeldScope<ReplyWait> {};

// Held by an exchange (ZRfunc, STfunc, SendBufferAndWait) from the moment its frame goes out
// until it returns: the time in which a reply is somebody's answer. The reply flag is raised only
// while one is held (the reply decoder, a "LOGG" header); a whole reply that comes with none held
// answers a command that gave up, and is logged and dropped instead of being left for the next
// command to find.
class ExchangeWait : public HeldScope<ExchangeWait> {};
