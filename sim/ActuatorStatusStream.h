#pragma once
#include <cstdint>

#include "sim/ActuatorModel.h"

namespace sim {

// The live status stream of a simulated actuator ("SPOOL"): each run counts its messages from
// 1, and a run with a time-out ends after the number of messages it asked for. With `moving`
// set, the status moves as an actuator in service does between messages: the valve travels
// from closed to open and back (a quarter second a percent, resting at each end), the torque
// rises near the ends of travel, the limit, contactor and travel bits, the indication relays,
// the display digits and the lamps follow; `valveAlarm` switches a valve fault on.
class ActuatorStatusStream {
public:
    // A run asked for with the spool request: sub-code 1 has no end, sub-code 2 ends after
    // `count` messages (none given: no end either).
    void start(std::uint8_t subCode, std::uint16_t count);
    // The counter of the next message, the live status moved one step first when moving.
    std::uint16_t next(LiveStatus& live);
    // False once a run with a time-out has sent its last message.
    bool running() const { return limit_ == 0 || sent_ < limit_; }

    bool moving = false;
    bool valveAlarm = false;
    // The run's first message goes out at once behind the request's reply, in the same write (an
    // actuator whose reply and first record share a packet), rather than a period later.
    bool firstWithReply = false;

    double position() const { return position_; }

private:
    void step(LiveStatus& live);

    std::uint32_t limit_ = 0;  // messages of the run; 0: no end
    std::uint32_t sent_ = 0;
    double position_ = 40;
    int direction_ = 1;  // +1 opening, -1 closing
    int rest_ = 0;       // messages still to rest at an end
    bool alarmShown_ = false;
};

}  // namespace sim
