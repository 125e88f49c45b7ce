// zrsim: starts one simulated peer on a pseudo-terminal so that a person can try the program
// without hardware. Prints the device path to open as the serial port and runs until SIGINT or
// SIGTERM.
//
//   zrsim [actuator|tool|modem|adaptor|irda] [--pace 9600] [--network-cards] [--valve-alarm]
//         [--positioner [--fieldbus modbus|profibus|foundation|devicenet]]
//         [--fault busy|no-answer|no-dialtone]
// "modem" is a Hayes-style modem with an actuator behind it; "adaptor" the USB IrDA adaptor's
// set-up side; "irda" an actuator's infrared port (the IrDA station "ZR " with an actuator behind
// its IrCOMM port) as the stack meets it through a SIR dongle, paced at 9600 bit/s unless
// --pace says otherwise. --network-cards fits the actuator with a two-wire network card on
// channel 3 and a Profibus card on channel 5, whose monitors move, instead of the Modbus and
// DeviceNet cards. --positioner fits an analogue positioner card on channel 3, whose monitor
// moves, and a Vesk fieldbus option module on channel 5 reporting the fieldbus type that
// --fieldbus names (Profibus unless it says otherwise). The actuator's live status stream moves
// (the valve travelling between its ends); --valve-alarm switches its valve fault alarm on.
// --fault makes every dial of the modem fail: the line is busy, nobody answers, or there is no
// dial tone.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <optional>
#include <pthread.h>

#include "sim/ActuatorDatalog.h"
#include "sim/ActuatorSim.h"
#include "sim/ActuatorTorqueCal.h"
#include "sim/ActuatorTorqueProfile.h"
#include "sim/AdaptorSim.h"
#include "sim/IrDAActuatorPeer.h"
#include "sim/ModemSim.h"
#include "sim/OptionCardDemo.h"
#include "sim/ActuatorTestPanel.h"
#include "sim/PtyPeerRunner.h"
#include "sim/SettingToolSim.h"

namespace {

constexpr int kSirBitRate = 9600;  // the stack's serial port

int usage() {
    std::fprintf(stderr,
                 "usage: zrsim [actuator|tool|modem|adaptor|irda] [--pace BITS_PER_SECOND] [--part-turn] "
                 "[--network-cards] [--valve-alarm] [--positioner [--fieldbus modbus|profibus|foundation|devicenet]] "
                 "[--fault busy|no-answer|no-dialtone]\n");
    return 2;
}

// Something to look at: a log of 300 events, a full-scale part of the live status, and a tool
// with one configuration and one datalog.
// With partTurn the actuator is a part-turn one: its drive module takes channel 5.
bool partTurnDemo = false;
bool networkCards = false;  // --network-cards
bool positioner = false;    // --positioner
int fieldbusType = 2;       // --fieldbus: the Vesk module's type code (2 Profibus)
bool valveAlarm = false;    // --valve-alarm
std::optional<sim::ModemSim::Faults> modemFault;  // --fault

void fillDemo(sim::ActuatorSim& actuator) {
    actuator.model().fillEventLog(300);
    actuator.model().live.positionPercent = 42;
    actuator.model().live.temperature = 25;
    actuator.statusStream().moving = true;
    actuator.statusStream().valveAlarm = valveAlarm;
    actuator.setClockCount(100000 + 240 * 300);
    // Option cards for the option pages: Modbus on channel 3, DeviceNet on channel 5.
    // With --network-cards: the two-wire network card on 3 and the Profibus card on 5.
    // With --positioner: the analogue positioner on 3 and the Vesk option module on 5.
    if (positioner) {
        sim::FitTrevolantCard(actuator.model(), 3);
        sim::FitVeskModule(actuator.model().channel5, fieldbusType);
    } else if (networkCards) {
        sim::FitCorvascCard(actuator.model(), 3);
        sim::FitProfibusCard(actuator.model(), 5);
    } else {
        sim::FitModbusCard(actuator.model().channel3);
        sim::FitDeviceNetCard(actuator.model().channel5);
    }
    sim::FillDemoDatalog(actuator);  // a full, wrapped data logger
    actuator.model().fillDemoConfiguration();
    sim::FillDemoShadowRam(actuator.model(), actuator.clockCount());
    sim::FillDemoDiagnostics(actuator.model());
    sim::FillDemoTorqueCalibration(actuator.model());
    sim::FillDemoTorqueProfile(actuator.model());
    if (partTurnDemo) sim::FitPartTurnDrive(actuator.model());
}

void fillDemo(sim::SettingToolSim& tool) {
    sim::ToolConfiguration configuration;
    configuration.version = {'V', '2', '0', '5'};
    tool.store().configurations[0] = configuration;
    tool.store().datalogs[0] = sim::ToolDatalog{configuration, sim::SettingToolStore::makeDatalogData(218, 400000)};
}

}  // namespace

int main(int argc, char** argv) {
    std::string kind = "actuator";
    int pace = -1;  // not given
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "actuator" || arg == "tool" || arg == "modem" || arg == "adaptor" || arg == "irda") {
            kind = arg;
        } else if (arg == "--part-turn") {
            partTurnDemo = true;
        } else if (arg == "--network-cards") {
            networkCards = true;
        } else if (arg == "--positioner") {
            positioner = true;
        } else if (arg == "--fieldbus" && i + 1 < argc) {
            const std::string type = argv[++i];
            if (type == "modbus") fieldbusType = 1;
            else if (type == "profibus") fieldbusType = 2;
            else if (type == "foundation") fieldbusType = 3;
            else if (type == "devicenet") fieldbusType = 4;
            else return usage();
        } else if (arg == "--fault" && i + 1 < argc) {
            modemFault = sim::ModemSim::DialFaultNamed(argv[++i]);
            if (!modemFault) return usage();
        } else if (arg == "--valve-alarm") {
            valveAlarm = true;
        } else if (std::strcmp(argv[i], "--pace") == 0 && i + 1 < argc) {
            pace = std::atoi(argv[++i]);
            if (pace <= 0) return usage();
        } else {
            return usage();
        }
    }
    if (pace < 0) pace = kind == "irda" ? kSirBitRate : 0;
    if (modemFault && kind != "modem") return usage();

    // Block the stop signals before the runner's thread starts, so that it inherits the mask
    // and only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::ActuatorSim behindModem;  // the far end of a modem call; outlives the modem
    sim::ActuatorSim behindPort;   // the actuator behind the infrared port; outlives the port
    std::unique_ptr<sim::LinePeer> peer;
    if (kind == "irda") {
        fillDemo(behindPort);
        peer = std::make_unique<sim::IrDAActuatorPeer>(behindPort);
    } else if (kind == "tool") {
        auto t = std::make_unique<sim::SettingToolSim>();
        fillDemo(*t);
        peer = std::move(t);
    } else if (kind == "modem") {
        fillDemo(behindModem);
        auto m = std::make_unique<sim::ModemSim>(behindModem);
        if (modemFault) m->modemFaults() = *modemFault;
        peer = std::move(m);
    } else if (kind == "adaptor") {
        peer = std::make_unique<sim::AdaptorSim>();
    } else {
        auto a = std::make_unique<sim::ActuatorSim>();
        fillDemo(*a);
        peer = std::move(a);
    }

    sim::PtyPeerRunner runner(*peer, pace);
    if (!runner.isRunning()) {
        std::fprintf(stderr, "zrsim: cannot open a pseudo-terminal\n");
        return 1;
    }
    std::printf("%s\n", runner.devicePath().toLocal8Bit().constData());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
}
