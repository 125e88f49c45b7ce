// Noise on the serial line, as a wrong bit rate or a foreign device gives: one second of random
// bytes at 9600 bit/s arrives at the serial link window with its comms log shown (Debug ticked),
// and every byte the receive path does not recognise is logged. The figure is the user-interface
// thread's CPU time over the feed and the last redraw of the log, as a share of the second the
// bytes took on the line: the program stays usable while it is small (goal: under 5 %).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/common/CommDef.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/links/Comms.h"
#include "app/links/CommsLogView.h"
#include "bench/BenchStats.h"
#include "bench/WindowBenchMain.h"
#include "platform/EventWait.h"
#include "platform/MsgBox.h"
#include "platform/PortMap.h"
#include "platform/SettingsStore.h"
#include "sim/PseudoTerminal.h"

namespace {

constexpr int kBitRate = 9600;
constexpr int kBytesPerSecond = kBitRate / 10;
constexpr int kPort = 7;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Writes `bytes` to the peer's end of the line, each when its last bit would have arrived.
void feed(int fd, const QByteArray& bytes, std::atomic<bool>& done) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::chrono::nanoseconds perByte(1'000'000'000LL / kBytesPerSecond);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        std::this_thread::sleep_until(start + perByte * (i + 1));
        while (write(fd, bytes.constData() + i, 1) != 1) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    done = true;
}

void OneSecondOfNoise(benchmark::State& state) {
    QTemporaryDir dir;
    platform::setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
    platform::setMsgBoxHook([](const platform::MsgBoxRequest&) { return platform::MsgResult::Ok; });
    PseudoTerminal line;
    if (!line.isOpen()) return state.SkipWithError("no pseudo-terminal");
    CommDef::reset();
    CommsLinks::reset();
    PageOpenFlags::MenuPageOpen = true;  // the window stays loaded while a page is open
    // The log is drawn for a session with the service tools only.
    UserDefs::LoggedInUser = QStringLiteral("Bench");
    UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
    CommDef::LinkMode = 3;                // the serial port without modem handling
    CommDef::ConnectChan = kPort;
    platform::setDevicePathForPort(kPort, line.devicePath());
    Comms::InstallAsSerialLink();
    Comms* window = Comms::window();
    if (!window || !window->portOpen()) return state.SkipWithError("the serial link window did not open its port");
    if (!window->chkDebug->isChecked()) window->chkDebug->click();  // the log shown
    window->show();
    platform::PumpEvents(300);

    QRandomGenerator random(20261215);
    std::vector<double> shares, lines;
    for (auto _ : state) {
        QByteArray noise(kBytesPerSecond, '\0');
        for (char& b : noise) b = char(random.bounded(256));
        const qint64 linesBefore = window->log().appendedCount();
        std::atomic<bool> done{false};
        const double cpuStart = threadCpuMs();
        std::thread feeder(feed, line.peerFd(), noise, std::ref(done));
        platform::PumpEvents(5000, [&] { return done.load(); });
        feeder.join();
        // The bytes still in the port and the log's last redraw.
        platform::PumpEvents(2 * CommsLogView::kRedrawIntervalMs);
        shares.push_back((threadCpuMs() - cpuStart) / 1000.0);
        lines.push_back(double(window->log().appendedCount() - linesBefore));
    }
    state.counters["gui_cpu_share_of_second"] = benchstats::median(shares);
    state.counters["goal_share"] = 0.05;
    state.counters["log_chars_per_second"] = benchstats::median(lines);
    delete Comms::loadedWindow();
    CommsLinks::reset();
    platform::setMsgBoxHook({});
}
BENCHMARK(OneSecondOfNoise)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

ZR_WINDOW_BENCHMARK_MAIN()
