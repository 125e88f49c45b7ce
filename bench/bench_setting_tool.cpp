// The setting tool's bulk transfers through the real serial code against the simulated tool on
// a pseudo-terminal paced at 9600 bit/s both ways: a 64 KiB program download ("PROG" chunks,
// each answered) and a small-format datalog fetched block by block. Each is printed as a ratio
// to its floor, the wire time of every byte that crossed the line (10 bits a byte).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <vector>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/SerialPortLink.h"
#include "app/pages/settingtool/ToolDatalogData.h"
#include "app/pages/settingtool/ToolTransfers.h"
#include "bench/BenchStats.h"
#include "bench/WindowBenchMain.h"
#include "platform/MsgBox.h"
#include "sim/PtyPeerRunner.h"
#include "sim/SettingToolSim.h"

namespace {

constexpr int kBitRate = 9600;
// A byte takes ten bits on the line, so 960 bytes come to 1000 ms and the 65536 program bytes
// alone to about 68267 ms.
double wireMs(long long bytes) { return double(bytes) * 10.0 * 1000.0 / kBitRate; }

using benchstats::Clock;
using benchstats::median;

// The program's serial link to the simulated tool, and the line bytes counted both ways.
struct ToolLine {
    // Declaration order matters: the runner is built on the tool and the link opens the runner's
    // device, so destruction in reverse closes the link first and drops the tool last.
    sim::SettingToolSim tool;
    sim::PtyPeerRunner runner{tool, kBitRate};
    SerialPortLink link;
    long long inBytes = 0;
    long long outBytes = 0;

    ToolLine() {
        platform::setMsgBoxHook([](const platform::MsgBoxRequest&) { return platform::MsgResult::Ok; });
        CommDef::reset();
        CommsLinks::reset();
        CommDef::LinkMode = 2;
        CommDef::ConnectMode = 2;
        CommDef::UsbIrdaMode = true;
        link.open(runner.devicePath(), kBitRate);
        // The factory and the byte counter below both capture this object's address, so a ToolLine
        // must stay where it was built.
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        QObject::connect(&link, &SerialPortLink::bytesArrived, [this](int n) { inBytes += n; });
    }
    // The body runs before any member is destroyed, so the link is still alive while CommsLinks is
    // reset.
    ~ToolLine() {
        CommsLinks::reset();
        platform::setMsgBoxHook({});
    }
    ToolTransfers::SerialHooks hooks() {
        // The lambdas capture this object, so the hooks must not be used after it is gone. Bytes
        // are counted as they are handed to the link.
        return {[this](const QByteArray& b) {
                    outBytes += b.size();
                    link.writeBytes(b);
                    return true;
                },
                [this] {
                    link.discardInput();
                    link.cutter().ResetCommsBuffers();
                }};
    }
    long long requestBytes() {
        long long n = 0;
        for (const QByteArray& f : runner.requestLog())
            if (f.startsWith("PC2ST") || f.startsWith("PROG")) n += f.size();
        return n;
    }
};

void ProgramDownload64K(benchmark::State& state) {
    ToolLine line;
    QByteArray program(64 * 1024, '\0');
    // As 31 is odd, each run of 256 bytes holds every byte value once; index 9 gives 279, stored
    // as 23.
    for (int i = 0; i < program.size(); ++i) program[i] = char(i * 31);
    std::vector<double> ms, wire;
    for (auto _ : state) {
        // The tool is reached through the runner that serves it. Clearing its log and the counters
        // before the clock starts keeps earlier traffic out of this run's figures.
        line.runner.call([&] { line.tool.clearRequestLog(); });
        line.inBytes = line.outBytes = 0;
        const auto start = Clock::now();
        const auto result = ToolTransfers::SendProgramFileToTool(program, line.hooks(), {});
        ms.push_back(benchstats::since<std::milli>(start));
        if (result != ToolTransfers::ProgramResult::Stored) state.SkipWithError("program not stored");
        wire.push_back(wireMs(line.inBytes + line.outBytes + line.requestBytes()));
    }
    state.counters["median_ms"] = median(ms);
    state.counters["wire_ms"] = median(wire);
    state.counters["ratio"] = median(ms) / median(wire);
}
// One iteration, since the payload alone needs over a minute of line time; each median is then
// that single sample. Real time is used because the wait is on the line, not the processor.
BENCHMARK(ProgramDownload64K)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void DatalogFromTool(benchmark::State& state) {
    ToolLine line;
    // The log goes into slot 1, the same slot the timed fetch asks for.
    line.runner.call([&] {
        sim::ToolDatalog log;
        log.configuration.version = {'V', '1', '0', '3'};
        log.data = sim::SettingToolStore::makeDatalogData(155, 4 * 1000);
        *line.tool.store().datalog(1) = log;
    });
    const ToolDatalogData::Layout layout = ToolDatalogData::LayoutOf(false);
    // Pauses fall between blocks, so a lastBlock of 5 counts four of them.
    const double pauses = double(ToolTransfers::timings().blockPauseMs) * (layout.lastBlock - 1);
    std::vector<double> ms, wire;
    for (auto _ : state) {
        line.runner.call([&] { line.tool.clearRequestLog(); });
        line.inBytes = line.outBytes = 0;
        const auto start = Clock::now();
        const auto fetch = ToolTransfers::GetDLFromST(1, line.hooks(), {}, [](const QByteArray&) { return std::optional<bool>(false); });
        ms.push_back(benchstats::since<std::milli>(start));
        if (!fetch.ok) state.SkipWithError("datalog not fetched");
        wire.push_back(wireMs(line.inBytes + line.requestBytes()));
    }
    state.counters["median_ms"] = median(ms);
    state.counters["wire_ms"] = median(wire);
    state.counters["block_pauses_ms"] = pauses;
    state.counters["ratio"] = median(ms) / median(wire);
    // Pauses are idle time that no byte accounts for. With a median of 3000 ms, 1000 ms of pauses
    // and 1600 ms on the wire, the ratio falls from 1.875 to 1.25.
    state.counters["ratio_without_pauses"] = (median(ms) - pauses) / median(wire);
}
BENCHMARK(DatalogFromTool)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

ZR_WINDOW_BENCHMARK_MAIN()
