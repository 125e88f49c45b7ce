#pragma once
#include <QByteArray>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "sim/PeerSim.h"

namespace sim {

// Faults of the simulated adaptor; they change what goes out on the line. Silence is the
// shared peer fault (faults().silentRequests / silentAlways): the command is logged and neither
// carried out nor answered.
struct AdaptorFaults {
    // The next N commands, or every one while wrongAlways is set, are answered with wrongByte
    // alone and not carried out (a write is refused, a store does not store).
    int wrongAnswers = 0;
    bool wrongAlways = false;
    std::uint8_t wrongByte = 0x00;
    // Every answer goes out this many milliseconds after its command came in.
    int delayMs = 0;
    // The next read-back sends only this many of its three bytes.
    std::optional<int> shortReadBack;
};

// The USB IrDA adaptor's set-up side: single command bytes, the three write commands followed
// by one value byte. It holds its three setting bytes (H-Byte, D-Byte, P-Byte) and the flash
// copy they start from at power-on.
//
//   0xAC probe            -> 0xFA
//   0xAD read settings    -> H-Byte, D-Byte, P-Byte
//   0xAE/0xAA/0xAB + byte -> the H-, D- or P-Byte takes the value as sent; 0xFA
//   0xAF store            -> the settings are copied to flash; 0xFA
// Bytes that are no command are ignored.
class AdaptorSim : public PeerSim {
public:
    static constexpr std::uint8_t kAcknowledge = 0xFA;

    struct Settings {
        std::uint8_t host = 0x03;       // 9600 bit/s, DSR and CTS not ignored
        std::uint8_t discovery = 0x90;  // 3 s, six slots, primary / secondary
        std::uint8_t protocol = 0x00;   // IrComm 9-wire
        bool operator==(const Settings&) const = default;
    };

    AdaptorSim();

    Settings& settings() { return settings_; }
    Settings& flash() { return flash_; }
    // Power off and on: the settings come back from flash, and nothing is still to be sent.
    void powerCycle();

    AdaptorFaults& adaptorFaults() { return adaptorFaults_; }
    // Sends bytes nobody asked for at once, as noise or a late answer would leave them waiting
    // in the program's receive buffer.
    void leaveInLine(const QByteArray& bytes);

    std::optional<Clock::time_point> timerDue() const override;
    void timerFired(Clock::time_point now) override;

protected:
    void handleFrame(const QByteArray& frame) override;

private:
    void answer(QByteArray bytes);

    Settings settings_;
    Settings flash_;
    AdaptorFaults adaptorFaults_;
    std::deque<std::pair<Clock::time_point, QByteArray>> delayed_;
};

}  // namespace sim
