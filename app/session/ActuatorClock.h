#pragma once

namespace UtilityFuncs {

// Reads the actuator's clock count and the PC's time together into GlobalsAndDefs::ClockSync and
// notes the pair in the serial link window's comms log. A failed read changes nothing and gives
// false, so a caller that must not use a stale pair can stop.
bool ReadActuatorClock();

}  // namespace UtilityFuncs
