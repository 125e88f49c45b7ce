#pragma once
#include "sim/ActuatorModel.h"

namespace sim {

// Byte-register option cards with settings worth looking at, as a commissioned actuator would
// hold them: a second-version Modbus card ("M202") and a DeviceNet card ("K101") with its serial
// number in EEPROM words 21-24. The register numbers are the cards' own; the simulated card
// keeps whatever the program writes (option pokes and EEPROM word pokes), so a Send followed by
// a Get reads back the new values.
void FitModbusCard(OptionChannel& channel);
void FitDeviceNetCard(OptionChannel& channel);

// A part-turn actuator's drive module ("Q101") on channel 5: a DOV250 at 60 % speed, 30 % slow
// speed, with ramps and controller settings, and the drive running (monitor and status values of
// functions 0x59 and 0x5A). Its manufacturing data holds a part-turn nameplate text.
void FitPartTurnDrive(ActuatorModel& actuator);

}  // namespace sim
