// Request/reply exchanges and a whole data-logger download through the real serial code,
// against a simulated actuator on a pseudo-terminal that paces every byte at 9600 bit/s both
// ways. Each result is printed as a ratio to its floor: the wire time of the bytes that crossed
// the line (10 bits a byte). The program's own share of an exchange is its time less that of a
// raw client, which does nothing but write the request and read the reply, on the same simulator.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/DatalogDownload.h"
#include "app/comms/SerialPortLink.h"
#include "bench/BenchStats.h"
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

using benchstats::Clock;
using benchstats::median;
double msSince(Clock::time_point start) { return benchstats::since<std::milli>(start); }

// The least a client can do: a raw 9600 bit/s line on the same pseudo-terminal, the request frame
// written in one go and the reply read until it is whole, with none of the program's comms code.
class RawClient {
public:
    explicit RawClient(const QString& devicePath)
        : fd_(open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        termios line{};
        if (fd_ < 0 || tcgetattr(fd_, &line) != 0) return;
        cfmakeraw(&line);
        cfsetspeed(&line, B9600);
        line.c_cflag |= CLOCAL | CREAD;
        tcsetattr(fd_, TCSANOW, &line);
    }
    ~RawClient() {
        if (fd_ >= 0) close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // False when the request cannot be written or the reply is not whole within a second.
    bool exchange(const QByteArray& request, qsizetype replySize) {
        if (write(fd_, request.constData(), size_t(request.size())) != request.size()) return false;
        char reply[64];
        qsizetype got = 0;
        while (got < replySize) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) return false;
            const ssize_t n = read(fd_, reply + got, size_t(std::min<qsizetype>(replySize - got, sizeof reply - got)));
            if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
            if (n > 0) got += n;
        }
        return true;
    }

private:
    int fd_;
};

void Exchange(benchmark::State& state) {
    Bench bench;
    std::vector<double> ms;
    for (auto _ : state) {
        FuncRequest request = MakeRequest(0x0B);
        const auto start = Clock::now();
        const bool ok = ZRfunc(request);
        ms.push_back(msSince(start));
        if (!ok) state.SkipWithError("no reply");
    }
    const double floor = wireMs(11 + 12);
    state.counters["median_ms"] = median(ms);
    state.counters["wire_ms"] = floor;
    state.counters["ratio"] = median(ms) / floor;
    state.counters["over_wire_ms"] = median(ms) - floor;
}
BENCHMARK(Exchange)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

// The program's exchange and a raw client's, in pairs on the same simulator; the order swaps
// from pair to pair, so a drift in the machine's load falls on both alike. The program's share
// is the median of the differences within a pair.
void ExchangeShare(benchmark::State& state) {
    Bench bench;
    // The raw client shares the line with the program's open port; it reads only while the
    // program lets no events run, so every reply goes to the one that asked for it.
    RawClient raw(bench.runner.devicePath());
    FuncRequest frame = MakeRequest(0x0B);
    for (int i = 0; i < 5; ++i) frame[std::size_t(i)] = std::uint8_t(kActuatorRequestHeader[i]);
    AppendChecksum(frame);
    const QByteArray rawRequest = toBytes(frame);

    std::vector<double> programMs, rawMs, shareMs;
    bool programFirst = true;
    for (auto _ : state) {
        double program = 0, client = 0;
        const auto runProgram = [&] {
            FuncRequest request = MakeRequest(0x0B);
            const auto start = Clock::now();
            const bool ok = ZRfunc(request);
            program = msSince(start);
            return ok;
        };
        const auto runRaw = [&] {
            const auto start = Clock::now();
            const bool ok = raw.exchange(rawRequest, 12);
            client = msSince(start);
            return ok;
        };
        const bool ok = programFirst ? runProgram() && runRaw() : runRaw() && runProgram();
        programFirst = !programFirst;
        if (!ok) {
            state.SkipWithError("no reply");
            break;
        }
        programMs.push_back(program);
        rawMs.push_back(client);
        shareMs.push_back(program - client);
    }
    const double floor = wireMs(11 + 12);
    state.counters["program_ms"] = median(programMs);
    state.counters["raw_ms"] = median(rawMs);
    state.counters["wire_ms"] = floor;
    state.counters["raw_over_wire_ms"] = median(rawMs) - floor;
    state.counters["share_ms"] = median(shareMs);
}
BENCHMARK(ExchangeShare)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);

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
        const auto start = Clock::now();
        const bool ok = GetDatalog(progress);
        ms.push_back(msSince(start));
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
