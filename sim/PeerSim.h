#pragma once
#include <QByteArray>
#include <QList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "sim/LinePeer.h"
#include "sim/PeerFaults.h"

namespace sim {

// Status bytes of a reply (byte 5).
namespace status {
inline constexpr std::uint8_t kGood = 0x59;         // 'Y'
inline constexpr std::uint8_t kChecksum = 0x23;     // '#': the request's checksum was wrong
inline constexpr std::uint8_t kInvalid = 0x2A;      // '*': function not known
inline constexpr std::uint8_t kRefused = 0x3F;  // '?': request refused (no such block, slot, ...)
inline constexpr std::uint8_t kEeprom = 0x45;       // 'E': EEPROM write refused
}  // namespace status

// One kind of frame a peer listens for: the header it starts with and its whole length.
struct FrameKind {
    QByteArray header;
    int length;
};

// The part every simulated peer shares: it takes whatever bytes the program wrote, in any split,
// finds the frames in them by their headers (skipping anything in front of a header), logs each
// frame and hands it to the peer; it sends the peer's answers through the output callback with
// the armed faults applied. Single-threaded: whoever drives a peer calls it from one thread.
class PeerSim : public LinePeer {
public:
    using TimeSource = std::function<Clock::time_point()>;

    virtual ~PeerSim() = default;
    PeerSim(const PeerSim&) = delete;
    PeerSim& operator=(const PeerSim&) = delete;

    // Where the peer's bytes go, in one or more calls per message.
    void setOutput(Output output) override { output_ = std::move(output); }
    // The peer's clock (the steady clock unless a test gives its own).
    void setTimeSource(TimeSource source) { timeSource_ = std::move(source); }

    // Bytes as the program wrote them.
    void receive(const QByteArray& bytes) override;

    // Every frame received, whole, in order of arrival, also those with a bad checksum and those
    // that a silence fault swallowed; raw data that a peer takes after a request (the setting
    // tool's configuration record and program chunks) is logged as one entry per unit.
    const QList<QByteArray>& requestLog() const { return requestLog_; }
    void clearRequestLog() { requestLog_.clear(); }

    PeerFaults& faults() { return faults_; }

    // For a runner: when the peer next wants timerFired() called, if at all (the end of a
    // pause of its output). A peer with timers of its own calls these too.
    std::optional<Clock::time_point> timerDue() const override { return pausedUntil_; }
    void timerFired(Clock::time_point now) override;
    // Ends a pause of the output now, whatever its length (the beam cleared when a test says):
    // what it held goes out at once, in one write. Nothing happens when no pause is under way.
    void endPause();

protected:
    explicit PeerSim(QList<FrameKind> kinds);

    Clock::time_point now() const { return timeSource_(); }

    // A whole frame of one of the peer's kinds.
    virtual void handleFrame(const QByteArray& frame) = 0;
    // A raw unit asked for with expectRaw().
    virtual void handleRaw(const QByteArray& /*unit*/) {}
    // The raw unit did not start with the prefix asked for; its bytes are read as frames again.
    virtual void rawRefused() {}

    // The next `length` bytes are data, not frames. With a prefix, bytes that do not start with
    // it end the wait at once (a program that gave up instead of sending the data).
    void expectRaw(int length, QByteArray prefix = {});

    // True when byte 10 of an 11-byte request is the sum of bytes 0-9 modulo 256.
    static bool requestChecksumGood(const QByteArray& frame);
    // A 12-byte reply with the given header; the checksum is filled in by sendReply.
    static QByteArray makeReply(const char* header, std::uint8_t status, std::uint8_t function, std::uint8_t b7,
                                std::uint8_t b8 = 0, std::uint8_t b9 = 0, std::uint8_t b10 = 0);

    // Sends a 12-byte reply with the reply faults applied. Returns false when the reply went
    // out with a status other than 'Y' (the peer then sends no stream behind it).
    bool sendReply(QByteArray reply);
    // Sends any other message (stream message, program answer).
    void sendMessage(const QByteArray& message);
    // A data block of the given number and data, with its CRC spoiled when a fault says so.
    QByteArray dataBlock(std::uint8_t number, QByteArrayView data);
    // Block `number` with its CRC spoiled when badCrcBlock says so (the fault used up unless it
    // lasts).
    void spoilCrcIfDue(QByteArray& block, std::uint8_t number);
    // How many blocks of a requested "BLOCK" stream go out (a stall fault cuts it short).
    int blockStreamLength(int requested);

private:
    void emitBytes(QByteArray bytes);
    // Holds these bytes, and everything sent after them, for the fault's pauseMs.
    void pause(const QByteArray& held);
    // Writes the bytes on the line, in chunks when a fault says so.
    void write(const QByteArray& bytes);
    bool takeRaw();
    bool takeFrame();

    QList<FrameKind> kinds_;
    int longestHeader_ = 0;
    QByteArray buffer_;
    int rawWanted_ = 0;
    QByteArray rawPrefix_;
    QList<QByteArray> requestLog_;
    PeerFaults faults_;
    QByteArray heldReply_;
    bool beamBroken_ = false;  // breakStreamAfter cut a message: nothing goes out until the beam is back
    QByteArray paused_;        // output held by a pause (pauseOutputAfter, pauseStreamAfter) until pausedUntil_
    std::optional<Clock::time_point> pausedUntil_;
    Output output_;
    TimeSource timeSource_ = [] { return Clock::now(); };
};

}  // namespace sim
