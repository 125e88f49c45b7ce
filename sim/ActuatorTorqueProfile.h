#pragma once
#include <array>
#include <cstdint>

#include "sim/ActuatorModel.h"

namespace sim {

// The torque profile an actuator limits its torque by: per direction a quadratic limit over
// the position (coefficient bytes in two's complement), a stall area, and the torque byte whose
// bit 7 turns the profile on with the minimum level in bits 0-6. The actuator works from its
// RAM copy (RAM 6-13, 42, 43); writes there reach the EEPROM copy (EEPROM 262-269, 298, 299)
// while the EEPROM is unprotected (ActuatorModel::ramWritten).
struct TorqueProfileBytes {
    std::int8_t openQuadratic = 0, openLinear = 0, openConstant = 0;
    std::uint8_t openStall = 0;
    std::int8_t closeQuadratic = 0, closeLinear = 0, closeConstant = 0;
    std::uint8_t closeStall = 100;
    std::uint8_t closeTorque = 40;  // RAM 42 / EEPROM 298
    std::uint8_t openTorque = 40;   // RAM 43 / EEPROM 299
    bool operator==(const TorqueProfileBytes&) const = default;
};

// The profile in force (RAM) and the one kept over a power cycle (EEPROM).
TorqueProfileBytes ProfileInRam(const ActuatorModel& model);
TorqueProfileBytes ProfileInEeprom(const ActuatorModel& model);
// Sets both copies.
void SetTorqueProfile(ActuatorModel& model, const TorqueProfileBytes& profile);

// Coefficients and stall areas worth looking at, in both copies: both limits rise towards the
// ends of travel, closing with a stall area over its last 4 bins, opening with one over its
// first 3. The torque bytes stay as they are (the demo configuration's flat 70 % and 80 %), so
// the profile is off until the user turns it on.
void FillDemoTorqueProfile(ActuatorModel& model);

}  // namespace sim
