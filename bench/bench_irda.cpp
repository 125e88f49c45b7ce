// The infrared path at work: the program's IrDA link window, the stack library created by its
// ProgID, and a simulated actuator port on a pseudo-terminal pacing every byte at 9600 bit/s.
// Each figure is printed against its floor or ceiling:
// - a request and its reply against one 165 ms application tick (the stack sends a request at
//   its next tick, so an exchange cannot take less);
// - data to the actuator against one 60-byte request per tick (about 364 B/s);
// - data from the actuator against what its frames allow on the wire: each IrCOMM data frame
//   the actuator sent, counted in the bytes it took on the line (extra BOFs, BOF, IrLAP, IrLMP
//   and TinyTP headers, the data, FCS, EOF, with every escaped byte), plus the stack's answer
//   that gives the credit back (its bytes on the line and its 10 ms turnaround) (about 530 B/s);
// - an idle link: the stack worker's share of a core and its wake-ups a second, measured from
//   the kernel's accounting of that thread, against 0.5 % and 20;
// - the stack's turnaround as seen on the line (the end of a frame to the start of the stack's
//   answer) against 10 ms, and the spacing of its discovery slots on a silent line against the
//   55 ms slot and the 10 ms turnaround;
// - the UA wait: a device that answers the discovery but never the SNRM, from the SNRM's last
//   byte to the disconnect event reaching the client, against the 500 ms the wait lasts.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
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
#include "irdastack/layers/Turnaround.h"
#include "sim/IrDAActuatorPeer.h"
#include "sim/IrDASirCodec.h"
#include "sim/PseudoTerminal.h"
#include "sim/PtyPeerRunner.h"
#include "bench/WindowBenchMain.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBitRate = 9600;
constexpr double kByteSeconds = 10.0 / kBitRate;  // a byte on the line: start, 8 data, stop bit
constexpr int kPort = 3;
// The stack's application channel: one request of at most 60 bytes a 165 ms tick.
constexpr double kAppTickMs = 165;
constexpr double kRequestBytes = 60;
constexpr double kUpCeiling = kRequestBytes / (kAppTickMs / 1000);  // bytes a second from the PC
// The worker's name, as the stack gives its thread.
const QByteArray kWorkerThreadName = "zr-irda-worker";

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A frame's bytes on the line (extra BOFs, BOF, escaped frame and FCS, EOF).
qsizetype wireBytes(const QByteArray& frame) { return sim::sir::encode(frame).size(); }

// What the kernel counted for the stack's worker thread: its time on a processor and the times
// it went to sleep (each one a wake-up later).
struct ThreadUsage {
    double cpuSeconds = 0;
    long long sleeps = 0;
};

std::optional<ThreadUsage> workerUsage() {
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dir = QStringLiteral("/proc/self/task/") + tid;
        QFile comm(dir + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != kWorkerThreadName) continue;
        ThreadUsage usage;
        QFile schedstat(dir + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly)) usage.cpuSeconds = schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
        QFile status(dir + QStringLiteral("/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:")) usage.sleeps = line.mid(24).trimmed().toLongLong();
        }
        return usage;
    }
    return std::nullopt;
}

// The library registered in a store of its own, as the program finds it.
struct RegisteredLibrary {
    // In the build tree: the registration store is read only from a folder no other account may write.
    QTemporaryDir dir{QDir::cleanPath(QStringLiteral(ZR_PROGRAM_FOLDER "/..")) + QStringLiteral("/bench-XXXXXX")};
    bool registered = false;

    RegisteredLibrary() {
        // The library keeps its own copies of the registration store and port map code; both
        // copies find their files through the environment.
        qputenv(platform::kComRegistryVariable, dir.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        platform::setPortMapFile(dir.filePath(QStringLiteral("config/ZR Kestrix/ports.ini")));
        platform::setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
        const QString library = QFileInfo(QStringLiteral(ZR_PROGRAM_FOLDER "/libZandrellIrDA.so")).canonicalFilePath();
        using namespace ZandrellIrDA;
        registered = platform::RegisterComClass(
            {kProgID, kVersionIndependentProgID, kCLSID, kClassDescription, library, kThreadingModel, kLIBID});
    }
    ~RegisteredLibrary() {
        qunsetenv(platform::kComRegistryVariable);
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// A connected IrDA link: the link window loaded on a port that leads to the simulated actuator,
// and the actuator's version read once.
struct IrDABench {
    RegisteredLibrary library;
    sim::ActuatorSim actuator;
    sim::IrDAActuatorPeer peer{actuator};
    sim::PtyPeerRunner runner{peer, kBitRate};
    std::unique_ptr<IrDAComms> window;
    bool ready = false;

    IrDABench() {
        if (!library.registered) return;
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

// Version requests and their replies, one after the other. The stack sends a request at its
// next 165 ms tick, so a run of exchanges takes at least one tick each: the mean against that
// floor. (A single exchange takes anything from a few ms over the link's latency to a tick and
// that latency, by where the request falls between two ticks.)
void IrDAExchange(benchmark::State& state) {
    IrDABench bench;
    if (!bench.ready) {
        state.SkipWithError("no IrDA link");
        return;
    }
    FuncRequest first = MakeRequest(0x0B);
    ZRfunc(first);  // from here on each request follows a reply, as in a page's run of requests
    std::vector<double> ms;
    for (auto _ : state) {
        FuncRequest request = MakeRequest(0x0B);
        const auto start = Clock::now();
        if (!ZRfunc(request)) state.SkipWithError("no reply");
        ms.push_back(secondsSince(start) * 1000.0);
    }
    double total = 0;
    for (double v : ms) total += v;
    const double mean = total / double(ms.size());
    state.counters["ms_per_exchange"] = mean;
    state.counters["median_ms"] = median(ms);
    state.counters["floor_ms"] = kAppTickMs;
    state.counters["of_floor"] = kAppTickMs / mean;  // 1: one tick an exchange
}
BENCHMARK(IrDAExchange)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

// 60-byte outputs, each handed over once the one before has reached the actuator, timed from
// the first one's arrival to the last one's (the steady rate, one request a tick).
void IrDAToActuator(benchmark::State& state) {
    IrDABench bench;
    if (!bench.ready) {
        state.SkipWithError("no IrDA link");
        return;
    }
    constexpr int kOutputs = 20;
    const QByteArray chunk(int(kRequestBytes), '\0');  // no request header: the actuator ignores it
    double bytes = 0, seconds = 0;
    for (auto _ : state) {
        const qsizetype before = bench.bytesTakenByPeer();
        Clock::time_point start;
        for (int i = 0; i <= kOutputs; ++i) {
            bench.window->SendData(chunk);
            if (!bench.waitUntil([&] { return bench.bytesTakenByPeer() >= before + chunk.size() * (i + 1); }, 5000)) {
                state.SkipWithError("output not taken");
                return;
            }
            if (i == 0) start = Clock::now();
        }
        seconds += secondsSince(start);
        bytes += kOutputs * kRequestBytes;
    }
    state.counters["B_per_s"] = bytes / seconds;
    state.counters["ceiling_B_per_s"] = kUpCeiling;
    state.counters["of_ceiling"] = bytes / seconds / kUpCeiling;
}
BENCHMARK(IrDAToActuator)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The time the actuator's IrCOMM data frames sent since `from` need at the least: each frame's
// bytes on the line, then the stack's answer that gives the credit back (its turnaround and the
// bytes on the line of its usual frame in the same stretch: the credit frame). Returns the
// seconds and counts the user bytes the frames carried.
double streamFloorSeconds(const QList<QByteArray>& peerFrames, qsizetype from, const QList<QByteArray>& stackFrames,
                          qsizetype stackFrom, double* userBytes) {
    // IrLAP address and control, IrLMP's two selectors, the TinyTP credit, IrCOMM's parameter
    // length: a data frame carries more than these.
    constexpr qsizetype kDataFrameHeader = 6;
    std::vector<double> answers;
    for (qsizetype i = stackFrom; i < stackFrames.size(); ++i) answers.push_back(double(wireBytes(stackFrames[i])));
    const double answer = median(answers);
    double seconds = 0;
    *userBytes = 0;
    for (qsizetype i = from; i < peerFrames.size(); ++i) {
        const QByteArray& f = peerFrames[i];
        // I-frames of IrLMP data (not its control PDUs) that carry user data.
        if ((f[1] & 0x01) != 0 || (f[2] & 0x80) != 0 || f.size() <= kDataFrameHeader) continue;
        const qsizetype carried = f.size() - kDataFrameHeader - std::uint8_t(f[5]);
        if (carried <= 0) continue;
        *userBytes += double(carried);
        seconds += (double(wireBytes(f)) + answer) * kByteSeconds + irda::kTurnaroundMs / 1000.0;
    }
    return seconds;
}

// One data-logger stream of 100 "BLOCK" messages (136 bytes each), timed from the request's
// reply to the last block stored, against the ceiling its own frames set.
void IrDABlockStream(benchmark::State& state) {
    IrDABench bench;
    if (!bench.ready) {
        state.SkipWithError("no IrDA link");
        return;
    }
    bench.runner.call([&] { bench.actuator.model().fillEventLog(1500); });
    constexpr int kBlocks = 100;
    double bytes = 0, seconds = 0, floorSeconds = 0, frameBytes = 0;
    for (auto _ : state) {
        BlockDefsAndFuncs::BlockDat.RxBlockCount = 0;
        qsizetype peerFrom = 0, stackFrom = 0;
        bench.runner.call([&] {
            peerFrom = bench.peer.framesSent().size();
            stackFrom = bench.peer.framesReceived().size();
        });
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
        bench.runner.call([&] {
            double carried = 0;
            floorSeconds += streamFloorSeconds(bench.peer.framesSent(), peerFrom, bench.peer.framesReceived(),
                                               stackFrom, &carried);
            frameBytes += carried;
        });
    }
    const double ceiling = frameBytes / floorSeconds;
    state.counters["B_per_s"] = bytes / seconds;
    state.counters["ceiling_B_per_s"] = ceiling;
    state.counters["of_ceiling"] = bytes / seconds / ceiling;
}
BENCHMARK(IrDABlockStream)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// A connected link with nothing to carry, watched for 10 s: the worker's share of a core and
// its wake-ups a second (the goals: under 0.5 % and under 20).
void IrDAIdleLink(benchmark::State& state) {
    IrDABench bench;
    if (!bench.ready) {
        state.SkipWithError("no IrDA link");
        return;
    }
    platform::PumpEvents(2000);  // the polls after the last exchange settle into the idle pause
    double cpu = 0, sleeps = 0, seconds = 0;
    for (auto _ : state) {
        const auto before = workerUsage();
        const auto start = Clock::now();
        platform::PumpEvents(10000);
        const auto after = workerUsage();
        if (!before || !after) {
            state.SkipWithError("no worker thread found");
            return;
        }
        seconds += secondsSince(start);
        cpu += after->cpuSeconds - before->cpuSeconds;
        sleeps += double(after->sleeps - before->sleeps);
    }
    state.counters["cpu_percent"] = 100 * cpu / seconds;
    state.counters["cpu_goal_percent"] = 0.5;
    state.counters["wakeups_per_s"] = sleeps / seconds;
    state.counters["wakeups_goal_per_s"] = 20;
}
BENCHMARK(IrDAIdleLink)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A stack object on a pseudo-terminal whose far end the benchmark reads and writes itself, with
// the time each frame started to arrive.
struct RawLine {
    RegisteredLibrary library;
    PseudoTerminal pty;
    ZandrellIrDA::IIrDAStack* stack = nullptr;
    sim::sir::Decoder decoder;
    std::optional<Clock::time_point> frameStart;
    std::vector<std::pair<Clock::time_point, QByteArray>> frames;

    RawLine() {
        if (!library.registered || !pty.isOpen()) return;
        platform::setDevicePathForPort(kPort, pty.devicePath());
        IrDAStackFactory::reset();
        IrDAStackFactory::Created created = IrDAStackFactory::CreateIrDAStack();
        if (created.stack && created.stack->Initialise(kPort, ZandrellIrDA::DONGLE_TYPE_ESI) != ZandrellIrDA::S_OK) {
            created.stack->Release();
            return;
        }
        stack = created.stack;
    }
    ~RawLine() {
        if (stack) stack->Release();
    }
    // Reads what the stack sent for up to `ms`, or until `done` holds.
    void read(int ms, const std::function<bool()>& done = [] { return false; }) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end && !done()) {
            pollfd p{pty.peerFd(), POLLIN, 0};
            if (poll(&p, 1, 1) <= 0) continue;
            const auto now = Clock::now();
            char buffer[256];
            const ssize_t n = ::read(pty.peerFd(), buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                if (!frameStart) frameStart = now;
                decoder.feed(QByteArrayView(buffer + i, 1));
                if (std::uint8_t(buffer[i]) != 0xC1) continue;
                for (const QByteArray& f : decoder.takeFrames()) frames.emplace_back(*frameStart, f);
                frameStart.reset();
            }
        }
    }
    // Sends a frame paced as on the line; returns when its last byte has arrived.
    Clock::time_point send(const QByteArray& frame) {
        const QByteArray bytes = sim::sir::encode(frame);
        const auto start = Clock::now();
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(qint64((i + 1) * kByteSeconds * 1e9)));
            if (::write(pty.peerFd(), bytes.constData() + i, 1) != 1) break;
        }
        return Clock::now();
    }
};

// The stack's turnaround on the line: TEST commands (to every station) paced at 9600 bit/s,
// each answered by the stack's TEST response; the time from a command's last byte to the first
// byte of its answer. Goal: 10 to 11 ms.
void IrDATurnaround(benchmark::State& state) {
    RawLine line;
    if (!line.stack) {
        state.SkipWithError("no stack object");
        return;
    }
    const QByteArray test = QByteArray::fromHex("fff3") + QByteArray::fromHex("01020304") +
                            QByteArray::fromHex("ffffffff") + QByteArray("turnaround");
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) {
            line.frames.clear();
            const auto sent = line.send(test);
            line.read(200, [&] {
                return std::any_of(line.frames.begin(), line.frames.end(),
                                   [](const auto& f) { return std::uint8_t(f.second[1]) == 0xF3; });
            });
            for (const auto& [at, frame] : line.frames)
                if (std::uint8_t(frame[1]) == 0xF3) ms.push_back(std::chrono::duration<double, std::milli>(at - sent).count());
        }
    }
    if (ms.empty()) {
        state.SkipWithError("no TEST response");
        return;
    }
    state.counters["median_ms"] = median(ms);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["floor_ms"] = irda::kTurnaroundMs;
}
BENCHMARK(IrDATurnaround)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Discovery on a silent line: the spacing of the stack's XID commands, against the 55 ms slot
// and the 10 ms turnaround before each frame.
void IrDADiscoverySlots(benchmark::State& state) {
    RawLine line;
    if (!line.stack) {
        state.SkipWithError("no stack object");
        return;
    }
    std::vector<double> gaps;
    for (auto _ : state) {
        line.read(4000);
        std::optional<Clock::time_point> previous;
        for (const auto& [at, frame] : line.frames) {
            if (std::uint8_t(frame[1]) != 0x3F) continue;
            const std::uint8_t slot = std::uint8_t(frame[12]);
            if (previous && slot != 0) gaps.push_back(std::chrono::duration<double, std::milli>(at - *previous).count());
            previous = at;
        }
    }
    if (gaps.empty()) {
        state.SkipWithError("no discovery");
        return;
    }
    state.counters["median_ms"] = median(gaps);
    state.counters["max_ms"] = *std::max_element(gaps.begin(), gaps.end());
    state.counters["floor_ms"] = 55.0 + irda::kTurnaroundMs;
}
BENCHMARK(IrDADiscoverySlots)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Hears the stack's events on the client's thread and notes when the first disconnect came.
class UaWaitSink : public ZandrellIrDA::_IIrDAStackEvents {
public:
    explicit UaWaitSink(ZandrellIrDA::IIrDAStack* stack) : stack_(stack) {}
    void OnIrDAEvent() override {
        std::int16_t code = 0;
        stack_->get_IrDAEvent(&code);
        if (code == ZandrellIrDA::irdaEvDisconnect && !disconnected) disconnected = Clock::now();
    }
    std::optional<Clock::time_point> disconnected;

private:
    ZandrellIrDA::IIrDAStack* stack_;
};

// The UA wait on the real timer: the line answers the discovery in slot 0 as an IrCOMM device,
// the way the simulated actuator does, and then stays silent. The stack sends its SNRM, waits
// for the UA and gives the link up; the client hears of it. From the SNRM's last byte to that
// event, several links in a row. Goal: 500 ms, under 530.
void IrDAUaWait(benchmark::State& state) {
    constexpr int kLinks = 5;
    constexpr std::uint8_t kXidCommand = 0x3F, kSnrm = 0x93;
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < kLinks; ++i) {
            RawLine line;
            if (!line.stack) {
                state.SkipWithError("no stack object");
                return;
            }
            UaWaitSink sink(line.stack);
            std::uint32_t cookie = 0;
            line.stack->Advise(&sink, &cookie);
            std::optional<Clock::time_point> snrmEnd;
            std::size_t answered = 0;
            const auto start = Clock::now();
            // The line is read a millisecond at a time, with the client's events let run between.
            while (!sink.disconnected && secondsSince(start) < 10) {
                line.read(1);
                QCoreApplication::processEvents();
                for (; answered < line.frames.size(); ++answered) {
                    const QByteArray& f = line.frames[answered].second;
                    if (std::uint8_t(f[1]) == kSnrm && !snrmEnd) snrmEnd = Clock::now();
                    if (std::uint8_t(f[1]) != kXidCommand || f.at(12) != 0) continue;
                    QByteArray xid = QByteArray::fromHex("febf01") + QByteArray::fromHex("01001d4b");
                    xid += f.mid(3, 4);  // to the discoverer
                    xid += QByteArray::fromHex("000000") + sim::IrDAActuatorPeer::discoveryInfo();
                    xid[11] = f.at(11);  // its slot code
                    line.send(xid);
                }
            }
            line.stack->Unadvise(cookie);
            if (!snrmEnd || !sink.disconnected) {
                state.SkipWithError("no SNRM or no disconnect");
                return;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(*sink.disconnected - *snrmEnd).count());
        }
    }
    state.counters["median_ms"] = median(ms);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["floor_ms"] = 500;
}
BENCHMARK(IrDAUaWait)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

ZR_WINDOW_BENCHMARK_MAIN()
