#pragma once

// Held while a command waits for its reply or stream: every step of a wait holds one
// (CoreExchange::StepMs), so the core exchange, the block and EEPROM block fetches, the data
// logger's stream and the setting tool's chunk and configuration waits all do. (So do the few
// pauses made of steps before a request goes out; the request's frame drops anything half
// received then.)
//
// The receive paths ask Held() before they take a quiet line for a broken message: while a
// command waits, a message whose bytes pause (a link layer recovering by itself) and then come
// is still completed, and only the waiter's give-up, a lost link or the next frame drops it
// (MessageCutter::DropBrokenMessage). One user-interface thread: a count, no lock.
class ReplyWait {
public:
    ReplyWait() { ++holders_; }
    ~ReplyWait() { --holders_; }
    ReplyWait(const ReplyWait&) = delete;
    ReplyWait& operator=(const ReplyWait&) = delete;

    // True while any wait holds one (waits nest: a step may run another command's wait).
    static bool Held() { return holders_ > 0; }

private:
    static inline int holders_ = 0;
};

// Held by an exchange (ZRfunc, STfunc, SendBufferAndWait) from the moment its frame goes out
// until it returns: the time in which a reply is somebody's answer. The reply flag is raised only
// while one is held (RaiseReplyFlag); a whole reply that comes with none held answers a command
// that gave up, and is logged and dropped instead of being left for the next command to find.
// Exchanges nest (a timer's poll inside another's wait): a count, as ReplyWait.
class ExchangeWait {
public:
    ExchangeWait() { ++holders_; }
    ~ExchangeWait() { --holders_; }
    ExchangeWait(const ExchangeWait&) = delete;
    ExchangeWait& operator=(const ExchangeWait&) = delete;

    static bool Held() { return holders_ > 0; }

private:
    static inline int holders_ = 0;
};
