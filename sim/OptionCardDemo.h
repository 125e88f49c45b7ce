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

// An analogue positioner card ("F201") on the given channel: a 4-20 mA set point, stay put on
// loss of the signal, set points 5 % and 95 %, deadband 2.5 %, motion inhibit 5 s, and an
// increasing set point opening the valve (actuator memory 61, bit 6). Its monitor registers are
// 96 (status), 66 (signal lost) and the tenths-of-a-percent pairs 42/43 (demand), 36/37
// (feedback) and 26/27, 28/29; with live cards the feedback travels towards the demand at each
// read of register 96.
void FitTrevolantCard(ActuatorModel& model, int channel);
inline constexpr std::uint8_t kTrevolantStatusRegister = 96;
void StepTrevolantMonitor(OptionChannel& channel);

// A Vesk fieldbus option module ("M301") whose EEPROM words hold a commissioned module's
// settings for the given fieldbus type (word 47: 1 Modbus, 2 Profibus, 3 Foundation, ...); the
// module keeps every word the program writes.
void FitVeskModule(OptionChannel& channel, int fieldbusType);

}  // namespace sim
