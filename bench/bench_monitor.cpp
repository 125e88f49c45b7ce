// The event monitor's two costs: handling one live status record (the "SPOOL" message decoded,
// the indicators worked out, the record appended to a spool file and the page repainted
// offscreen: what the record changed, as the window system asks for it after every tick)
// against the 125 ms tick that takes it; and loading a spool file of 10 000 records (header,
// count, record 1 read) against reading the same file's bytes. The record benchmark also prints
// a repaint of the whole display area, as after the window is uncovered, which happens far more
// rarely than once a tick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/common/GlobalsAndDefs.h"
#include "app/common/SpoolDefs.h"
#include "app/comms/CommsLog.h"
#include "app/comms/StreamProcessors.h"
#include "app/pages/monitor/SpoolFile.h"
#include "app/pages/monitor/StatusDisplay.h"
#include "app/pages/monitor/frmSpool.h"
#include "bench/BenchStats.h"
#include "bench/ReadFloor.h"
#include "bench/WindowBenchMain.h"
#include "platform/Twips.h"
#include "sim/ActuatorStatusStream.h"

namespace {

using benchstats::Clock;
using benchstats::median;

// A "SPOOL" message of the moving simulated status with the given counter.
QByteArray spoolMessage(sim::LiveStatus& live, sim::ActuatorStatusStream& stream) {
    const std::uint16_t c = stream.next(live);
    QByteArray m("SPOOL");
    for (const std::uint8_t b : {std::uint8_t(c), std::uint8_t(c >> 8), live.status[0], live.status[1], live.status[2], live.status[3],
                                 live.status[4], live.positionPercent, live.torquePercent, live.temperature, live.lcdDigits[3],
                                 live.lcdDigits[2], live.lcdDigits[1], live.lcdDigits[0], live.lcdIcons, live.lcdAnnunciators, live.ledFlags})
        m.append(char(b));
    unsigned sum = 0;
    for (const char ch : m) sum += std::uint8_t(ch);
    m.append(char(std::uint8_t(sum)));
    return m;
}

void OneLiveRecord(benchmark::State& state) {
    QTemporaryDir dir;
    GlobalsAndDefs::MainSoftwareType = 4;  // the page alone, no virtual display window
    frmSpool page;
    page.show();
    QApplication::processEvents();
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    // The status display: every panel right of the page's controls.
    const QRegion displayArea(platform::TwipsRect(3600, 420, 9480, 8000));
    SpoolFile::SpoolWriter writer;
    writer.Open(dir.filePath(QStringLiteral("bench.spl")), SpoolFile::SpoolHeader{});
    SpoolProcessor processor;
    CommsLog log;
    sim::LiveStatus live;
    sim::ActuatorStatusStream stream;
    stream.moving = true;
    stream.start(1, 0);
    std::vector<double> ms, logicMs, exposeMs;
    for (auto _ : state) {
        const QByteArray message = spoolMessage(live, stream);
        const auto start = Clock::now();
        processor.ProcessSpoolMsg(message, std::int16_t(message.size()), log);
        SpoolDefs::SpoolRecordWaiting = false;
        page.ShowLiveRecord();
        writer.Append(SpoolDefs::SpoolDat);
        logicMs.push_back(benchstats::since<std::milli>(start));
        QApplication::processEvents();  // paints what the record changed into the backing store
        ms.push_back(benchstats::since<std::milli>(start));

        const auto exposed = Clock::now();
        page.render(&image, QPoint(), displayArea);
        exposeMs.push_back(benchstats::since<std::milli>(exposed));
    }
    state.counters["record_ms"] = median(ms);
    state.counters["without_repaint_ms"] = median(logicMs);
    state.counters["whole_display_repaint_ms"] = median(exposeMs);
    state.counters["tick_ms"] = 125;
    state.counters["share_of_tick"] = median(ms) / 125;
}
BENCHMARK(OneLiveRecord)->UseRealTime()->Unit(benchmark::kMillisecond);

void LoadSpoolFileOf10000Records(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.spl"));
    {
        SpoolFile::SpoolHeader header;
        header.softwareType = 2;
        QByteArray bytes = SpoolFile::HeaderBytes(header);
        SpoolRecord r;
        for (int i = 1; i <= 10000; ++i) {
            r.ClockCount0 = std::uint8_t(i);
            r.ClockCount1 = std::uint8_t(i >> 8);
            bytes += r.toBytes();
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    std::vector<double> readUs, loadUs;
    bool loaded = true;
    for (auto _ : state) {
        readUs.push_back(benchstats::ReadFileUs(path));

        auto start = Clock::now();
        SpoolFile::SpoolReader reader;
        loaded = loaded && reader.Open(path).status == SpoolFile::SpoolReader::Status::Loaded && reader.RecordCount() == 10000;
        SpoolRecord first;
        loaded = loaded && reader.ReadRecord(1, first);
        loadUs.push_back(benchstats::since<std::micro>(start));
    }
    if (!loaded) state.SkipWithError("the spool file did not load");
    state.counters["load_us"] = median(loadUs);
    state.counters["read_us"] = median(readUs);
    state.counters["ratio"] = median(loadUs) / median(readUs);
}
BENCHMARK(LoadSpoolFileOf10000Records)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

ZR_WINDOW_BENCHMARK_MAIN()
