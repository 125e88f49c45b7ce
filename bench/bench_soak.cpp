// A long session, to see whether memory grows with use: the event monitor live (a status record
// from the simulated actuator at each quarter second of the page's clock, shown and saved to a
// spool file) beside the Profibus card page monitoring its card (three register blocks read
// every half second), through the real serial code against the simulated actuator on a
// pseudo-terminal. The line is not paced and the pages run on their own clocks, which the
// benchmark moves on, so 20 000 records take minutes instead of hours.
//
// Prints the resident memory and the heap in use after a warm-up of 2000 records, and their
// growth per 1000 records over the rest. Each 1000 records' figures go to standard error as
// they come, so a growth shows where it starts.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/common/CommDef.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/SpoolDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/SerialPortLink.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/options/frmProfibus.h"
#include "bench/WindowBenchMain.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "sim/ActuatorSim.h"
#include "sim/OptionCardDemo.h"
#include "sim/PtyPeerRunner.h"

namespace {

constexpr int kWarmUp = 2000;
// 20 000 records, or as many as ZR_SOAK_RECORDS says (more than the warm-up).
int recordCount() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZR_SOAK_RECORDS", &ok);
    return ok && n > kWarmUp ? n : 20000;
}
constexpr int kProfibusChannel = 5;

struct Memory {
    double residentKiB = 0;
    double heapKiB = 0;
};

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the bytes its allocator has handed out and not got back.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The heap in use: the sanitizer's allocator counts it in a sanitizer build, malloc otherwise.
double heapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return double(__sanitizer_get_current_allocated_bytes());
#else
    return double(mallinfo2().uordblks);
#endif
}

Memory memoryNow() {
    Memory m;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1) m.residentKiB = fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0;
    }
    m.heapKiB = heapBytes() / 1024.0;
    return m;
}

// Lets the link deliver what has arrived until `done` holds (bounded, so a lost message shows
// as a missing record instead of a hang).
template <typename Done>
bool pumpUntil(Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void LiveMonitorAndCardMonitor(benchmark::State& state) {
    QTemporaryDir dir;
    const QString spoolPath = dir.filePath(QStringLiteral("soak.spl"));
    platform::setMsgBoxHook([](const platform::MsgBoxRequest&) { return platform::MsgResult::Yes; });
    platform::setFileDialogHook([&spoolPath](const platform::FileDialogRequest&) { return spoolPath; });
    language::SelectLanguage(1);

    sim::ActuatorSim actuator;
    sim::FitProfibusCard(actuator.model(), kProfibusChannel);
    actuator.model().liveOptionCards = true;
    actuator.statusStream().moving = true;
    sim::PtyPeerRunner runner{actuator};
    SerialPortLink link;
    CommDef::reset();
    CommsLinks::reset();
    CommDef::LinkMode = 2;
    CommDef::ConnectMode = 1;
    CommDef::CommsTimeout = 25;
    link.open(runner.devicePath(), 9600);
    CommsLinks::setSerialLinkFactory([&link] { return &link; });
    UserDefs::LoggedInUser = QStringLiteral("Bench");
    UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kCommissioning);

    qint64 nowMs = 1000;
    int arrived = 0;
    qsizetype requests = 0;
    for (auto _ : state) {
        frmSpool spool;
        spool.show();
        spool.tickClock = [&nowMs] { return nowMs; };
        spool.tmrCheckForData->setInterval(24 * 60 * 60 * 1000);  // the benchmark ticks it
        spool.chkSaveToFile->click();
        spool.cmdFile->click();
        spool.txtSecs->setText(QStringLiteral("0"));
        spool.txtMins->setText(QStringLiteral("0"));
        spool.txtHours->setText(QStringLiteral("3"));

        frmProfibus card;
        card.show();
        card.tmrMonitorLoop->setInterval(24 * 60 * 60 * 1000);  // likewise
        card.cmdGetFromZR->click();
        card.cmdRunStop->click();

        spool.cmdStartSpool->click();
        if (!spool.run().Running()) {
            state.SkipWithError("the live monitor did not start");
            break;
        }
        Memory warm;
        const int records = recordCount();
        for (int record = 1; record <= records; ++record) {
            runner.call([&actuator] { actuator.spoolTick(); });
            if (pumpUntil([] { return SpoolDefs::SpoolRecordWaiting; })) ++arrived;
            for (int tick = 0; tick < 2; ++tick) {
                nowMs += 125;
                spool.tmrCheckForData_Timer();
            }
            if (record % 2 == 0) card.tmrMonitorLoop_Timer();
            QApplication::processEvents();  // the repaints
            if (record % 1000 == 0) {
                // The simulator keeps every request it got; that is the bench's memory, not the
                // program's.
                runner.call([&actuator, &requests] {
                    requests += actuator.requestLog().size();
                    actuator.clearRequestLog();
                });
                const Memory m = memoryNow();
                std::fprintf(stderr, "records %5d  resident %8.0f KiB  heap %8.0f KiB\n", record, m.residentKiB, m.heapKiB);
                if (record == kWarmUp) warm = m;
            }
        }
        const Memory end = memoryNow();
        const double thousands = double(records - kWarmUp) / 1000.0;
        state.counters["records"] = records;
        state.counters["arrived"] = arrived;
        state.counters["requests"] = double(requests);
        state.counters["resident_after_warm_up_KiB"] = warm.residentKiB;
        state.counters["growth_KiB_per_1000"] = (end.residentKiB - warm.residentKiB) / thousands;
        state.counters["heap_growth_KiB_per_1000"] = (end.heapKiB - warm.heapKiB) / thousands;
        card.cmdRunStop->click();
    }
    CommsLinks::reset();
    platform::setFileDialogHook({});
    platform::setMsgBoxHook({});
}
BENCHMARK(LiveMonitorAndCardMonitor)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

ZR_WINDOW_BENCHMARK_MAIN()
