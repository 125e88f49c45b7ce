// The infrared path at work: the program's IrDA link window, the stack library created by its
// ProgID, and a simulated actuator port on a pseudo-terminal pacing every byte at 9600 bit/s.
// Throughput of application data is printed against the ceiling the stack's own timers allow:
// from the PC one request of at most 60 bytes goes out per 165 ms application tick (about
// 364 B/s); back from the actuator one IrCOMM frame of at most 60 bytes per credit, the credit
// coming back with the next poll (about 580 B/s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "ZandrellIrDA/IIrDAStack.h"
#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/common/BlockDefsAndFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/links/IrDAComms.h"
#include "app/comms/IrDAStackFactory.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/PageOpenFlags.h"
#include "platform/ComRegistry.h"
#include "platform/EventWait.h"
#include "platform/MsgBox.h"
#include "platform/PortMap.h"
#include "platform/SettingsStore.h"
#include "sim/ActuatorSim.h"
#include "sim/IrDAActuatorPeer.h"
#include "sim/PtyPeerRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBitRate = 9600;
constexpr int kPort = 3;
constexpr double kUpCeiling = 60.0 / 0.165;  // bytes a second from the PC
constexpr double kDownCeiling = 580.0;        // bytes a second from the actuator
// The same cycle counted on the wire: the actuator's frame of 60 user bytes (10 extra BOFs, BOF,
// 2 IrLAP + 2 IrLMP bytes, the credit byte, the parameter length, the data, 2 FCS bytes, EOF),
// the stack's 10 ms turnaround, and its credit frame back (19 bytes).
constexpr double kDownWireCeiling = 60.0 / ((79 + 19) * 10.0 / 9600 + 0.010);

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A connected IrDA link: the library registered in a store of its own, the link window loaded
// on a port that leads to the simulated actuator, and the actuator's version read once.
struct IrDABench {
    // In the build tree: the registration store is read only from a folder no other account may write.
    QTemporaryDir dir{QDir::cleanPath(QStringLiteral(ZR_PROGRAM_FOLDER "/..")) + QStringLiteral("/bench-XXXXXX")};
    sim::ActuatorSim actuator;
    sim::IrDAActuatorPeer peer{actuator};
    sim::PtyPeerRunner runner{peer, kBitRate};
    std::unique_ptr<IrDAComms> window;
    bool ready = false;

    IrDABench() {
        // The library keeps its own copies of the registration store and port map code; both
        // copies find their files through the environment.
        qputenv(platform::kComRegistryVariable, dir.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        platform::setPortMapFile(dir.filePath(QStringLiteral("config/ZR Kestrix/ports.ini")));
        platform::setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
        const QString library = QFileInfo(QStringLiteral(ZR_PROGRAM_FOLDER "/libZandrellIrDA.so")).canonicalFilePath();
        using namespace ZandrellIrDA;
        if (!platform::RegisterComClass({kProgID, kVersionIndependentProgID, kCLSID, kClassDescription, library,
                                         kThreadingModel, kLIBID}))
            return;
        platform::setDevicePathForPort(kPort, runner.devicePath());
        platform::SaveSetting(QStringLiteral("User Information"), QStringLiteral("ConnectChan"), QString::number(kPort));

        platform::setMsgBoxHook([](const platform::MsgBoxRequest&) { return platform::MsgResult::Ok; });
        CommDef::reset();
        CommsLinks::reset();
        CommDef::LinkMode = 1;
        PageOpenFlags::MenuPageOpen = true;
        IrDAComms::waits = {0, 0, 0, 0};
        IrDAComms::setAlertHook([](const QString&, const QString&, int) {});
        CommsLinks::setSerialLinkFactory([]() -> LinkTransport* { return nullptr; });
        GlobalsAndDefs::ActuatorSoftwareVersion.clear();
        window = std::make_unique<IrDAComms>();
        ready = window->stack() &&
                platform::PumpEvents(60000, [] { return !GlobalsAndDefs::ActuatorSoftwareVersion.isEmpty(); });
    }
    ~IrDABench() {
        window.reset();
        IrDAComms::setAlertHook({});
        CommsLinks::reset();
        qunsetenv(platform::kComRegistryVariable);
        qunsetenv("XDG_CONFIG_HOME");
    }

    QList<QByteArray> actuatorRequests() {
        QList<QByteArray> log;
        runner.call([&] { log = actuator.requestLog(); });
        return log;
    }
    // Looks at the peer every millisecond: an output raises no event in the program that
    // would end an event wait.
    bool waitUntil(const std::function<bool()>& done, int limitMs) {
        const auto start = Clock::now();
        while (!done()) {
            if (secondsSince(start) * 1000 > limitMs) return false;
            platform::PumpEvents(1);
        }
        return true;
    }
    qsizetype bytesTakenByPeer() {
        qsizetype n = 0;
        runner.call([&] {
            for (const QByteArray& d : peer.irCommData()) n += d.size();
        });
        return n;
    }
};

// One version request and its reply.
void IrDAExchange(benchmark::State& state) {
    IrDABench bench;
    if (!bench.ready) {
        state.SkipWithError("no IrDA link");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        FuncRequest request = MakeRequest(0x0B);
        const auto start = Clock::now();
        if (!ZRfunc(request)) state.SkipWithError("no reply");
        ms.push_back(secondsSince(start) * 1000.0);
    }
    state.counters["median_ms"] = median(ms);
    state.counters["tick_ms"] = 165;
}
BENCHMARK(IrDAExchange)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// 60-byte outputs, each handed over once the one before has reached the actuator.
void IrDAToActuator(benchmark::State& state) {
    IrDABench bench;
    if (!bench.ready) {
        state.SkipWithError("no IrDA link");
        return;
    }
    const QByteArray chunk(60, '\0');  // no request header: the actuator ignores it
    double bytes = 0, seconds = 0;
    for (auto _ : state) {
        const qsizetype before = bench.bytesTakenByPeer();
        const auto start = Clock::now();
        for (int i = 1; i <= 20; ++i) {
            bench.window->SendData(chunk);
            if (!bench.waitUntil([&] { return bench.bytesTakenByPeer() >= before + 60 * i; }, 5000)) {
                state.SkipWithError("output not taken");
                return;
            }
        }
        seconds += secondsSince(start);
        bytes += 20 * 60;
    }
    state.counters["B_per_s"] = bytes / seconds;
    state.counters["ceiling_B_per_s"] = kUpCeiling;
    state.counters["of_ceiling"] = bytes / seconds / kUpCeiling;
}
BENCHMARK(IrDAToActuator)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// One data-logger stream of 100 "BLOCK" messages (136 bytes each), timed from the request's
// reply to the last block stored.
void IrDABlockStream(benchmark::State& state) {
    IrDABench bench;
    if (!bench.ready) {
        state.SkipWithError("no IrDA link");
        return;
    }
    bench.runner.call([&] { bench.actuator.model().fillEventLog(1500); });
    constexpr int kBlocks = 100;
    double bytes = 0, seconds = 0;
    for (auto _ : state) {
        BlockDefsAndFuncs::BlockDat.RxBlockCount = 0;
        // Data-logger blocks 0 to kBlocks - 1 in one stream.
        FuncRequest request = MakeRequest(0x2A, 0, kBlocks - 1, 0);
        if (!ZRfunc(request)) {
            state.SkipWithError("stream request not answered");
            return;
        }
        const int before = BlockDefsAndFuncs::BlockDat.RxBlockCount;
        const auto start = Clock::now();
        if (!bench.waitUntil([] { return BlockDefsAndFuncs::BlockDat.RxBlockCount >= kBlocks; }, 60000)) {
            state.SkipWithError("stream incomplete");
            return;
        }
        seconds += secondsSince(start);
        bytes += 136.0 * (kBlocks - before);
    }
    state.counters["B_per_s"] = bytes / seconds;
    state.counters["ceiling_B_per_s"] = kDownCeiling;
    state.counters["of_ceiling"] = bytes / seconds / kDownCeiling;
    state.counters["of_wire_ceiling"] = bytes / seconds / kDownWireCeiling;
}
BENCHMARK(IrDABlockStream)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
