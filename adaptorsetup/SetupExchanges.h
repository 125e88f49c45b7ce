#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace adaptor {

class SerialLine;

// How long each exchange waits. The defaults are the adaptor's own; tests shorten them.
struct ExchangeTiming {
    int probePauseMs = 200;  // quiet time before every probe
    int probeWaitMs = 2000;
    int readWaitMs = 3000;
    int writeWaitMs = 3000;  // per try
    int storeWaitMs = 1000;
};

enum class ProbeOutcome { Present, Silence, WrongAnswer };
enum class WriteOutcome {
    Taken,       // acknowledged; the caller reads the settings back
    Refused,     // three tries, each answered with something other than the acknowledge
    Silent,      // no answer to a try: the adaptor may already use the new setting
    LineFailed,  // a byte could not be sent (line closed or gone): nothing was changed
};
enum class StoreOutcome { Stored, NotStored, TimedOut };

// H-Byte, D-Byte, P-Byte, as the adaptor sent them.
using SettingBytes = std::array<std::uint8_t, 3>;

// Called in every poll of a wait (the window shows its progress text there).
using PollReport = std::function<void()>;

// The four exchanges of the set-up protocol over an open line. Every byte goes out in a write
// of its own; every wait polls the receive count and lets window events run between polls,
// and times out only when more than its limit has passed (exactly the limit is not yet late).
// The probe, the read-back and the store pass over a failed send and end with their time-out.
class SetupExchanges {
public:
    explicit SetupExchanges(SerialLine& line, ExchangeTiming timing = {});

    const ExchangeTiming& timing() const { return timing_; }

    // Pause, then the probe command and one byte of answer.
    ProbeOutcome probe(const PollReport& eachPoll = {});
    // Discards what is waiting, then asks for the three setting bytes; nothing on a time-out
    // (bytes that came too late stay waiting until the next discard).
    std::optional<SettingBytes> readBack();
    // Up to three tries of command + value byte; the value is composed afresh for every try.
    WriteOutcome write(std::uint8_t command, const std::function<std::uint8_t()>& composeValue,
                       const PollReport& eachPoll = {}, const std::function<void()>& onRefusedTry = {});
    // Asks the adaptor to keep its present settings in flash.
    StoreOutcome store(const PollReport& eachPoll = {});

private:
    // Lets events run until more than ms milliseconds have passed.
    void pause(int ms);
    // True when `count` bytes are waiting before more than limitMs have passed.
    bool waitFor(int count, int limitMs, const PollReport& eachPoll);
    void discardWaiting();

    SerialLine& line_;
    ExchangeTiming timing_;
};

}  // namespace adaptor
