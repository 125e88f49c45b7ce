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

// A two-wire network card ("P101") and a Profibus card ("N101") on the given channel, with
// settings and live values worth watching; both make the model's demo cards live. The two-wire
// network card's monitor values are the model's option parameters 0x200 (status), 0x300
// (alarms), 0x400 (position feedback) and 0x501 (position demand), 0-255 for 0-100 %; the
// Profibus card's are its registers 14, 15 (errors, warnings), 59-61 (status), 62 (torque %) and
// 63 (position), and it follows the test commands written to registers 42 and 43.
void FitCorvascCard(ActuatorModel& model, int channel);
void FitProfibusCard(ActuatorModel& model, int channel);

inline constexpr std::uint16_t kCorvascStatusParameter = 0x200;
inline constexpr std::uint8_t kProfibusErrorRegister = 14;
// One step of the live values: the position travels towards its demand (the two-wire network
// card picks a new demand when it gets there), with the status bits and the torque following.
void StepCorvascMonitor(ActuatorModel& model);
void StepProfibusMonitor(OptionChannel& channel);

}  // namespace sim
