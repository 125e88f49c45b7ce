// The simulated actuator's live status stream: counters per run, the end of a run with a
// time-out, the valve's travel with its torque, limits and lamps, and the switchable alarm.
#include <gtest/gtest.h>

#include "sim/ActuatorStatusStream.h"

namespace {

// Drives the status stream on its own, one next() per message, with no peer or port around it. A
// run begins with start(), and each next() then returns the message's count and fills the
// LiveStatus passed in. The public moving and valveAlarm switches decide what that status shows.
// Position, torque, status bits and lamps are read from the same message, so each group of checks
// describes one instant.
TEST(ActuatorStatusStream, CountsEachRunFromOneAndEndsATimedRun) {
    sim::ActuatorStatusStream stream;
    sim::LiveStatus live;
    stream.start(2, 3);
    EXPECT_EQ(stream.next(live), 1);
    EXPECT_EQ(stream.next(live), 2);
    EXPECT_TRUE(stream.running());
    EXPECT_EQ(stream.next(live), 3);
    EXPECT_FALSE(stream.running());
    stream.start(1, 3);  // no time-out: no end
    // Ten messages outrun the 3 passed to start(), so that number ends a run only when the first
    // argument is 2.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(stream.next(live), i);
    EXPECT_TRUE(stream.running());
    EXPECT_EQ(live.positionPercent, 0) << "the status stands still unless moving";
}

TEST(ActuatorStatusStream, TravelsBetweenTheEndsWithTorqueRisingNearThem) {
    sim::ActuatorStatusStream stream;
    stream.moving = true;
    sim::LiveStatus live;
    stream.start(1, 0);
    stream.next(live);
    EXPECT_EQ(live.positionPercent, 41);
    EXPECT_EQ(live.torquePercent, 25) << "running torque in mid-travel";
    EXPECT_EQ(live.status[1] & 0x40, 0x40) << "opening turns anticlockwise";
    EXPECT_EQ(live.status[4] & 0x20, 0x20) << "column moving";
    int highestTorque = 0;
    while (live.positionPercent < 100) {
        stream.next(live);
        // std::max deduces one type from both arguments; the explicit int lets torquePercent have
        // another.
        highestTorque = std::max<int>(highestTorque, live.torquePercent);
    }
    EXPECT_EQ(highestTorque, 85);
    EXPECT_EQ(live.status[1] & 0x02, 0x02) << "open limit";
    EXPECT_EQ(live.ledFlags & 0x01, 0x01) << "the red lamp at the open end";
    EXPECT_EQ(live.status[3] & 0x01, 0x01) << "relay S1 on the open limit";
    stream.next(live);  // resting at the end
    EXPECT_EQ(live.torquePercent, 0);
    EXPECT_EQ(live.status[4] & 0x20, 0);
    // With the resting step above, this makes thirteen messages after arrival, so a change to the
    // pause or the step size shifts the expected 99.
    for (int i = 0; i < 12; ++i) stream.next(live);
    EXPECT_EQ(live.positionPercent, 99) << "then back towards closed";
    EXPECT_EQ(live.status[1] & 0x20, 0x20) << "closing turns clockwise";
}

TEST(ActuatorStatusStream, ValveAlarmSetsTheFaultBitAndItsLampAndRelay) {
    sim::ActuatorStatusStream stream;
    stream.moving = true;
    stream.valveAlarm = true;
    sim::LiveStatus live;
    stream.start(1, 0);
    stream.next(live);
    EXPECT_EQ(live.status[4] & 0x04, 0x04);
    EXPECT_EQ(live.ledFlags & 0x04, 0x04);
    EXPECT_EQ(live.status[3] & 0x08, 0x08);
    stream.valveAlarm = false;
    stream.moving = false;
    stream.next(live);
    EXPECT_EQ(live.status[4] & 0x04, 0) << "switched off also while standing still";
}

}  // namespace
