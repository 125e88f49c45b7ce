// Request/reply exchanges and a whole data-logger download through the real serial code,
// against a simulated actuator on a pseudo-terminal that paces every byte at 9600 bit/s both
// ways. Each result is printed as a ratio to its floor: the wire time of the bytes that crossed
// the line (10 bits a byte).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <vector>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/DatalogDownload.h"
#include "app/comms/SerialPortLink.h"
#include "platform/MsgBox.h"
#include "sim/ActuatorSim.h"
#include "sim/PtyPeerRunner.h"

namespace {

constexpr int kBitRate = 9600;
double wireMs(long long bytes) { return double(bytes) * 10.0 * 1000.0 / kBitRate; }

struct Bench {
    sim::ActuatorSim actuator;
    sim::PtyPeerRunner runner{actuator, kBitRate};
    SerialPortLink link;

    Bench() {
        platform::setMsgBoxHook([](const platform::MsgBoxRequest&) { return platform::MsgResult::Ok; });
        CommDef::reset();
        CommsLinks::reset();
        CommDef::LinkMode = 2;
        link.open(runner.devicePath(), kBitRate);
        CommsLinks::setSerialLinkFactory([this] { return &link; });
    }
    ~Bench() { CommsLinks::reset(); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Exchange(benchmark::State& state) {
    Bench bench;
    std::vector<double> ms;
    for (auto _ : state) {
        FuncRequest request = MakeRequest(0x0B);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = ZRfunc(request);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ok) state.SkipWithError("no reply");
    }
    const double floor = wireMs(11 + 12);
    state.counters["median_ms"] = median(ms);
    state.counters["wire_ms"] = floor;
    state.counters["ratio"] = median(ms) / floor;
    state.counters["over_wire_ms"] = median(ms) - floor;
}
BENCHMARK(Exchange)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

struct NoProgress : DatalogProgress {
    double max = 0, val = 0;
    void setStatus(const QString&, bool) override {}
    void setMaximum(double m) override { max = m; }
    double maximum() const override { return max; }
    void setValue(double v) override { val = v; }
    double value() const override { return val; }
};

void WrappedDatalogDownload(benchmark::State& state) {
    Bench bench;
    bench.runner.call([&] { bench.actuator.model().fillEventLog(1500); });
    long long lineBytes = 0;
    QObject::connect(&bench.link, &SerialPortLink::bytesArrived, [&](int n) { lineBytes += n; });
    std::vector<double> ms;
    for (auto _ : state) {
        NoProgress progress;
        lineBytes = 0;
        const auto sentBefore = bench.runner.requestLog().size();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = GetDatalog(progress);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ok) state.SkipWithError("download failed");
        const auto requests = bench.runner.requestLog().size() - sentBefore;
        lineBytes += 11 * requests;
    }
    const double floor = wireMs(lineBytes);
    state.counters["median_ms"] = median(ms);
    state.counters["wire_ms"] = floor;
    state.counters["ratio"] = median(ms) / floor;
}
BENCHMARK(WrappedDatalogDownload)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
