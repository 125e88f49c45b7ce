#pragma once
#include <QByteArray>
#include <chrono>
#include <functional>
#include <optional>

namespace sim {

// What a simulated device on a serial line offers to whoever carries its bytes (a test, or
// PtyPeerRunner on a pseudo-terminal): it takes the bytes the program wrote, hands its own bytes
// to the output callback, and may ask to be called back at a given time. Both the frame-based
// peers (PeerSim) and the IrDA station (IrDAPeerSim) are line peers, so one runner serves them all.
class LinePeer {
public:
    using Output = std::function<void(const QByteArray&)>;
    using Clock = std::chrono::steady_clock;

    virtual ~LinePeer() = default;

    // Where the peer's bytes go.
    virtual void setOutput(Output output) = 0;
    // Bytes as the program wrote them, in any split.
    virtual void receive(const QByteArray& bytes) = 0;

    // When the peer next wants timerFired() called, if at all.
    virtual std::optional<Clock::time_point> timerDue() const { return std::nullopt; }
    virtual void timerFired(Clock::time_point /*now*/) {}
};

}  // namespace sim
