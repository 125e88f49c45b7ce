#include "sim/ActuatorStatusStream.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double kStepPercent = 1.0;  // travel per message (a quarter second)
constexpr int kRestMessages = 12;     // three seconds at each end
// Segments of the display digits 0-9 (bit i = segment i).
constexpr std::uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

std::uint8_t withBit(std::uint8_t b, int n, bool set) { return set ? std::uint8_t(b | (1u << n)) : std::uint8_t(b & ~(1u << n)); }

}  // namespace

void ActuatorStatusStream::start(std::uint8_t subCode, std::uint16_t count) {
    limit_ = subCode == 2 ? count : 0;
    sent_ = 0;
}

std::uint16_t ActuatorStatusStream::next(LiveStatus& live) {
    if (moving) step(live);
    // Valve Fault: set while the alarm is on, cleared when it goes off (a status set by hand
    // stays otherwise).
    if (valveAlarm || alarmShown_) live.status[4] = withBit(live.status[4], 2, valveAlarm);
    alarmShown_ = valveAlarm;
    ++sent_;
    return std::uint16_t(sent_);
}

void ActuatorStatusStream::step(LiveStatus& live) {
    int moved = 0;  // the direction of this step's travel, 0 while resting
    if (rest_ > 0) {
        --rest_;
    } else {
        moved = direction_;
        position_ = std::clamp(position_ + direction_ * kStepPercent, 0.0, 100.0);
        if (position_ <= 0 || position_ >= 100) {
            rest_ = kRestMessages;
            direction_ = -direction_;
        }
    }
    const bool travelling = moved != 0, opening = moved > 0, closing = moved < 0;
    const bool open = position_ >= 100, closed = position_ <= 0;
    const double toEnd = std::min(position_, 100 - position_);
    // The seating and unseating torque near the ends, a running torque in between.
    const double torque = travelling ? 25 + std::max(0.0, 10 - toEnd) * 6 : 0;

    live.positionPercent = std::uint8_t(std::lround(position_));
    live.torquePercent = std::uint8_t(std::lround(torque));
    // Inputs are active low: the selector at Remote, the maintained stop made, the command of
    // the travel made; the interlocks made; ESD and the local push buttons open.
    std::uint8_t a = 0xFF;
    a = withBit(a, 0, !opening);  // Remote Open
    a = withBit(a, 1, !closing);  // Remote Close
    a = withBit(a, 2, false);     // Remote Maintain/Stop made
    a = withBit(a, 7, false);     // Remote selected
    live.status[0] = a;
    std::uint8_t b = 0x01;  // Local Stop open
    b = withBit(b, 1, open);
    b = withBit(b, 2, closed);
    b = withBit(b, 5, closing);  // closing turns clockwise
    b = withBit(b, 6, opening);
    live.status[1] = b;
    // Interrupter idle, mains good with positive rotation, torque switch not tripped.
    live.status[2] = 0x01 | 0x02 | 0x20 | 0x40;
    // Relays: S1 open limit, S2 close limit, S3 moving, S4 the valve alarm.
    live.status[3] = std::uint8_t((open ? 1 : 0) | (closed ? 2 : 0) | (travelling ? 4 : 0) | (valveAlarm ? 8 : 0));
    live.status[4] = withBit(0, 5, travelling);  // Column Moving
    // The display: the position in the lower row, "1" in the upper row at 100 %.
    const int shown = live.positionPercent;
    live.lcdDigits = {0, std::uint8_t(shown >= 100 ? kDigitSegments[1] : 0), kDigitSegments[shown / 10 % 10], kDigitSegments[shown % 10]};
    live.lcdIcons = std::uint8_t(travelling ? (opening ? 0x04 : 0x10) : 0);
    // Lamps: right red at the open end, green at the closed end, yellow while the alarm is on.
    live.ledFlags = std::uint8_t((open ? 1 : 0) | (closed ? 2 : 0) | (valveAlarm ? 4 : 0));
}

}  // namespace sim
