// The event CSV export of a full, wrapped event log (1024 events, 1025 lines) against the floor
// of writing the same number of bytes to a file the same way (a save file replaced whole).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>

#include "app/pages/monitor/EventCsv.h"
#include "bench/BenchStats.h"
#include "sim/ActuatorModel.h"

namespace {

using benchstats::Clock;
using benchstats::median;

void ExportFullEventLog(benchmark::State& state) {
    QTemporaryDir dir;
    std::vector<EventCsv::EventRecord> events;
    for (int n = 0; n < sim::ActuatorModel::kEventRecords; ++n) events.push_back(sim::ActuatorModel::eventRecord(n));
    EventCsv::PageVariables page;
    page.mainSoftwareType = 4;
    page.syncSeconds = 1'100'000'000;
    page.relaySettings = {0x01, 0x00, 0x2B, 0x00, 0x01, 0x00, 0x00, 0x01};
    page.controlConfiguration = 0x1000;
    const QString csvPath = dir.filePath(QStringLiteral("events.csv"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.csv"));
    const QString faultPath = dir.filePath(QStringLiteral("Valve_Fault.txt"));
    // The file is formatted once here, outside the timed loop, just for its length; the floor then
    // writes that many filler bytes and bears no formatting cost.
    const QByteArray sameSize(EventCsv::FileBytes(events, page).size(), 'x');

    std::vector<double> exportUs, writeUs;
    bool written = true;
    for (auto _ : state) {
        auto start = Clock::now();
        QSaveFile floor(floorPath);
        floor.open(QIODevice::WriteOnly);
        floor.write(sameSize);
        // QSaveFile writes to a temporary file and puts it under the final name only at commit, so
        // the floor has to commit inside its timed span to pay for that step too.
        floor.commit();
        writeUs.push_back(benchstats::since<std::micro>(start));

        // The clock restarts here, so the export's sample leaves out the floor's write.
        start = Clock::now();
        const EventCsv::ExportResult r =
            EventCsv::ExportEventsCsv(csvPath, events, page, faultPath, QDateTime::currentDateTime());
        // One failed export keeps this false through the later passes, so the check after the loop
        // still reports it.
        written = written && r.written;
        exportUs.push_back(benchstats::since<std::micro>(start));
    }
    if (!written) state.SkipWithError("the export failed");
    state.counters["export_us"] = median(exportUs);
    state.counters["write_us"] = median(writeUs);
    state.counters["bytes"] = double(sameSize.size());
    state.counters["ratio"] = median(exportUs) / median(writeUs);
}
BENCHMARK(ExportFullEventLog)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Fixes the locale that default-constructed QLocale objects take, so text formatted through
    // one does not follow the machine's settings; it has to precede the benchmarks.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
