// zrsim: starts one simulated peer on a pseudo-terminal so that a person can try the program
// without hardware. Prints the device path to open as the serial port and runs until SIGINT or
// SIGTERM.
//
// `zrsim --help` lists the peers and options, one line each.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <optional>
#include <pthread.h>

#include "sim/ActuatorSim.h"
#include "sim/DemoPeers.h"
#include "sim/AdaptorSim.h"
#include "sim/IrDAActuatorPeer.h"
#include "sim/ModemSim.h"
#include "sim/PtyPeerRunner.h"
#include "sim/SettingToolSim.h"

namespace {

constexpr int kSirBitRate = 9600;  // the stack's serial port

// One line per peer and per option; also what --help prints.
constexpr const char* kHelp =
    "usage: zrsim [actuator|tool|modem|adaptor|irda] [options]\n"
    "  actuator               an actuator on its serial port (the default)\n"
    "  tool                   the hand-held setting tool holding one configuration and one datalog\n"
    "  modem                  a Hayes-style modem with an actuator behind it\n"
    "  adaptor                the USB IrDA adaptor's set-up side\n"
    "  irda                   an actuator's infrared port as an IrDA station behind a SIR dongle\n"
    "  --version TEXT         the actuator's software: V101, V102, V103 (older generations) or V205 (default)\n"
    "  --valve-alarm          the valve fault alarm: live and in every tenth logged event\n"
    "  --part-turn            a part-turn actuator: its drive module on channel 5\n"
    "  --network-cards        a two-wire network card on channel 3 and a Profibus card on 5\n"
    "  --positioner           an analogue positioner card on channel 3 and a fieldbus module on 5\n"
    "  --fieldbus TYPE        with --positioner: modbus, profibus (default), foundation or devicenet\n"
    "  --fault KIND           modem only: every dial fails with busy, no-answer or no-dialtone\n"
    "  --pace BITS_PER_SECOND pace the bytes at this bit rate (irda: 9600 unless given)\n"
    "  --help                 this list\n";

int usage() {
    std::fputs(kHelp, stderr);
    return 2;
}

sim::DemoOptions demo;
std::optional<sim::ModemSim::Faults> modemFault;  // --fault

}  // namespace

int main(int argc, char** argv) {
    std::string kind = "actuator";
    int pace = -1;  // not given
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "actuator" || arg == "tool" || arg == "modem" || arg == "adaptor" || arg == "irda") {
            kind = arg;
        } else if (arg == "--part-turn") {
            demo.partTurn = true;
        } else if (arg == "--network-cards") {
            demo.networkCards = true;
        } else if (arg == "--positioner") {
            demo.positioner = true;
        } else if (arg == "--fieldbus" && i + 1 < argc) {
            const std::string type = argv[++i];
            if (type == "modbus") demo.fieldbusType = 1;
            else if (type == "profibus") demo.fieldbusType = 2;
            else if (type == "foundation") demo.fieldbusType = 3;
            else if (type == "devicenet") demo.fieldbusType = 4;
            else return usage();
        } else if (arg == "--fault" && i + 1 < argc) {
            modemFault = sim::ModemSim::DialFaultNamed(argv[++i]);
            if (!modemFault) return usage();
        } else if (arg == "--valve-alarm") {
            demo.valveAlarm = true;
        } else if (arg == "--version" && i + 1 < argc) {
            demo.version = argv[++i];
            if (demo.version.size() != 4 || demo.version[0] != 'V') return usage();
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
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
        sim::FillDemo(behindPort, demo);
        peer = std::make_unique<sim::IrDAActuatorPeer>(behindPort);
    } else if (kind == "tool") {
        auto t = std::make_unique<sim::SettingToolSim>();
        sim::FillDemo(*t);
        peer = std::move(t);
    } else if (kind == "modem") {
        sim::FillDemo(behindModem, demo);
        auto m = std::make_unique<sim::ModemSim>(behindModem);
        if (modemFault) m->modemFaults() = *modemFault;
        peer = std::move(m);
    } else if (kind == "adaptor") {
        peer = std::make_unique<sim::AdaptorSim>();
    } else {
        auto a = std::make_unique<sim::ActuatorSim>();
        sim::FillDemo(*a, demo);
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
