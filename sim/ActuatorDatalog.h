#pragma once
#include <cstdint>

#include "sim/ActuatorModel.h"

namespace sim {

// A data logger worth looking at: a wrapped event log, starts spread over the travel with most
// at the ends and a cluster in mid-travel, torque rising towards both ends of travel (seating and
// unseating) with averages below the last peaks and reference values above them, and lifetime
// statistics (limit trips, contactor counts, the torque maxima, battery and motor figures).
// Clock counts are earlier than clockNow (the actuator's present clock count). With valveFault,
// every tenth event carries the valve fault alarm.
void FillDemoDatalog(ActuatorModel& model, std::uint32_t clockNow, bool valveFault = false);
// The same for `zrsim actuator`: the actuator's clock is set to just after the newest event.
class ActuatorSim;
void FillDemoDatalog(ActuatorSim& actuator, bool valveFault = false);

// What the actuator does on function 0x2B with zero parameters: events, starts, torque and the
// event pointer are zeroed (the lifetime statistics stay).
void ClearDatalog(ActuatorModel& model);

}  // namespace sim
