#pragma once

namespace UtilityFuncs {

// Reads the actuator's clock count and the PC's time together into GlobalsAndDefs::ClockSync and
// notes the pair in the serial link window's comms log. A failed read changes nothing.
void ReadActuatorClock();

}  // namespace UtilityFuncs
