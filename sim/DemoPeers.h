#pragma once
#include <QByteArray>
#include <cstdint>
#include <string>

#include "sim/ActuatorModel.h"

namespace sim {

class ActuatorSim;
class SettingToolSim;

// What `zrsim` fits into the actuator it starts: the options on its command line.
struct DemoOptions {
    bool partTurn = false;      // --part-turn: the part-turn drive module on channel 5
    bool networkCards = false;  // --network-cards: two-wire network card on 3, Profibus on 5
    bool positioner = false;    // --positioner: analogue positioner on 3, fieldbus module on 5
    int fieldbusType = 2;       // --fieldbus: the fieldbus module's type code (2 Profibus)
    bool valveAlarm = false;    // --valve-alarm: valve fault live and in every tenth logged event
    std::string version = "V205";  // --version: the actuator's software version
};

// An actuator worth looking at: a wrapped data logger, the demo configuration, diagnostics,
// torque calibration and profile, option cards as the options say, and a live status stream in
// which the valve travels between its ends.
void FillDemo(ActuatorSim& actuator, const DemoOptions& options = {});

// A setting tool holding one configuration (slot 1) and one datalog (file 1), both taken from
// the demo actuator: the datalog is the actuator's data logger in the tool's big format, so it
// views on the data-logger page as the actuator's own download does.
void FillDemo(SettingToolSim& tool);

// The big-format datalog data of a tool (218 data blocks, then the clock count): the event
// blocks 0x00-0xBF, the starts blocks 0xC0-0xC7, the torque blocks 0xD0-0xDF, the pointer
// block 0xE0 and the statistics block 0xF0, as the model holds them.
QByteArray ToolDatalogData(const ActuatorModel& model, std::uint32_t clockCount);

}  // namespace sim
