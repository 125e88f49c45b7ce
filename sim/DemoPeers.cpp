/*
 * Fills simulated peers with demonstration content. The actuator overload sets up the model, fits
 * one of three card combinations and then fills log, configuration and diagnostics. The tool
 * overload builds a temporary actuator through that same path and copies its version, EEPROM image
 * and log into the tool's store.
 */
#include "sim/DemoPeers.h"

#include <algorithm>

#include "sim/ActuatorDatalog.h"
#include "sim/ActuatorSim.h"
#include "sim/ActuatorTestPanel.h"
#include "sim/ActuatorTorqueCal.h"
#include "sim/ActuatorTorqueProfile.h"
#include "sim/DataBlock.h"
#include "sim/OptionCardDemo.h"
#include "sim/SettingToolSim.h"

namespace sim {

void FillDemo(ActuatorSim& actuator, const DemoOptions& options) {
    ActuatorModel& model = actuator.model();
    model.setVersion(options.version.c_str());
    model.live.positionPercent = 42;
    model.live.temperature = 25;
    actuator.statusStream().moving = true;
    actuator.statusStream().valveAlarm = options.valveAlarm;
    // The positioner option wins when networkCards is set too, because both choices occupy
    // channels 3 and 5.
    if (options.positioner) {
        FitTrevolantCard(model, 3);
        FitVeskModule(model.channel5, options.fieldbusType);
    } else if (options.networkCards) {
        FitCorvascCard(model, 3);
        FitProfibusCard(model, 5);
    } else {
        FitModbusCard(model.channel3);
        FitDeviceNetCard(model.channel5);
    }
    FillDemoDatalog(actuator, options.valveAlarm);  // a full, wrapped data logger
    model.fillDemoConfiguration();
    FillDemoShadowRam(model, actuator.clockCount());
    FillDemoDiagnostics(model);
    FillDemoTorqueCalibration(model);
    FillDemoTorqueProfile(model);
    if (options.partTurn) FitPartTurnDrive(model);
}

// Gaps in the numbering are skipped, but each block keeps its own number: 192 + 8 + 16 + 1 + 1
// blocks of 131 bytes plus 4 count bytes make 28,562 bytes.
QByteArray ToolDatalogData(const ActuatorModel& model, std::uint32_t clockCount) {
    QByteArray data;
    const auto add = [&](int first, int last) {
        for (int b = first; b <= last; ++b) data += makeDataBlock(std::uint8_t(b), QByteArrayView(model.logBlocks[std::size_t(b)]));
    };
    add(0x00, 0xBF);
    add(0xC0, 0xC7);
    add(0xD0, 0xDF);
    add(ActuatorModel::kPointerBlock, ActuatorModel::kPointerBlock);
    add(0xF0, 0xF0);
    for (int i = 0; i < 4; ++i) data.append(char(byteOf(clockCount, i)));
    return data;
}

void FillDemo(SettingToolSim& tool) {
    ActuatorSim actuator;
    FillDemo(actuator);
    ToolConfiguration configuration;
    // The copy takes the full length of the actuator's version, so configuration.version must be
    // at least as long.
    std::copy(actuator.model().version.begin(), actuator.model().version.end(), configuration.version.begin());
    configuration.image = actuator.model().eeprom;
    tool.store().configurations[0] = configuration;
    tool.store().datalogs[0] = ToolDatalog{configuration, ToolDatalogData(actuator.model(), actuator.clockCount())};
}

}  // namespace sim
