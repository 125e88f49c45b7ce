// The data-logger page's two costs that grow with the data: loading a full data-log file (all
// 256 blocks) and decoding it for the four charts, against the floor of reading the same file's
// bytes; and one chart repaint after a pointer movement (the hover highlight) at 1280 x 1024,
// offscreen, against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "app/pages/datalog/ColumnChart.h"
#include "app/pages/datalog/DatalogDecode.h"
#include "app/pages/datalog/DfgFile.h"
#include "bench/BenchStats.h"
#include "bench/ReadFloor.h"
#include "bench/WindowBenchMain.h"
#include "sim/ActuatorDatalog.h"
#include "sim/DataBlock.h"

namespace {

using benchstats::Clock;
using benchstats::median;
constexpr double kFrameMs = 16.7;

// A data-log file holding every one of the 256 blocks of the simulated data logger.
QByteArray fullFile(const QString& path) {
    sim::ActuatorModel model;
    sim::FillDemoDatalog(model, 400000000);
    DfgFile::DfgHeader header;
    header.pcTime = header.writtenAt = QDateTime(QDate(2026, 12, 15), QTime(2, 6, 52));
    header.softwareType = 4;
    header.mainSoftwareVersion = QStringLiteral("V205");
    QByteArray bytes = DfgFile::HeaderBytes(path, header);
    // n is an int because a std::uint8_t counter would wrap from 255 to 0 and never reach 256; the
    // cast narrows it for the block number alone. Each block is closed by a carriage return.
    for (int n = 0; n < 256; ++n) bytes += sim::makeDataBlock(std::uint8_t(n), QByteArrayView(model.logBlocks[std::size_t(n)])) + '\r';
    return bytes;
}

// Picks one field out of the 100 bins through a pointer to member, so the same loop serves the
// close and the open peaks.
ColumnChart::Values columnOf(const DatalogDecode::TorqueTable& t, double DatalogDecode::TorqueBin::* field) {
    ColumnChart::Values v{};
    for (int i = 0; i < 100; ++i) v[std::size_t(i)] = t[std::size_t(i)].*field;
    return v;
}

void LoadAndDecodeFullFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.dfg"));
    {
        // The inner scope ends the QFile's life before the timed loop, which flushes and closes
        // it; without that the first read could meet a file still short of its buffered tail.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(fullFile(path));
    }
    std::vector<double> readUs, loadUs;
    BlockStore store;
    bool loaded = true;
    for (auto _ : state) {
        // The floor is sampled before the load's clock starts, so each pass gives one reading of
        // both and neither includes the other.
        readUs.push_back(benchstats::ReadFileUs(path));

        auto start = Clock::now();
        const DfgFile::ReadResult read = DfgFile::ReadDfgFile(path, DfgFile::DfgVariant::DatalogPage);
        loaded = loaded && read.ok;
        DfgFile::CommitBlocks(read.contents, store, DfgFile::DfgVariant::DatalogPage);
        DatalogDecode::RefCurveTable ref{};
        const auto torque = DatalogDecode::CopyBlockDatDataToTorqueDat(store, read.contents.softwareType, &ref);
        const auto starts = DatalogDecode::CopyBlockDatDataToStartDat(store);
        // The four charts' columns and the starts maxima.
        const auto a = columnOf(torque, &DatalogDecode::TorqueBin::CloseLastPeak);
        const auto b = columnOf(torque, &DatalogDecode::TorqueBin::OpenLastPeak);
        ColumnChart::Values c{}, d{};
        for (int i = 0; i < 100; ++i) {
            c[std::size_t(i)] = starts[std::size_t(i)].CloseStarts;
            d[std::size_t(i)] = starts[std::size_t(i)].OpenStarts;
        }
        // Gives the decoded columns an observable use; without it the optimiser would be free to
        // drop work whose result nobody reads.
        benchmark::DoNotOptimize(ColumnChartGeometry::Maximum(c) + ColumnChartGeometry::Maximum(d) + a[0] + b[0]);
        loadUs.push_back(benchstats::since<std::micro>(start));
    }
    if (!loaded) state.SkipWithError("the full file did not load");
    state.counters["load_decode_us"] = median(loadUs);
    state.counters["read_us"] = median(readUs);
    state.counters["ratio"] = median(loadUs) / median(readUs);
}
BENCHMARK(LoadAndDecodeFullFile)->UseRealTime()->Unit(benchmark::kMicrosecond);

void ChartRepaintWithHover(benchmark::State& state) {
    ColumnChart chart(QColor(255, 0, 0), QColor(255, 255, 0), true);
    chart.resize(1280, 1024);
    ColumnChart::Values latest{}, average{};
    for (int i = 0; i < 100; ++i) {
        // Values spread over 30 to 119, under the 120 passed to setValues: column 1 gives 30 + 37
        // = 67, column 3 gives 30 + 111 % 90 = 51.
        latest[std::size_t(i)] = 30 + (i * 37) % 90;
        average[std::size_t(i)] = latest[std::size_t(i)] * 0.8;
    }
    chart.setValues(latest, average, 120);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> paintMs;
    int x = 0;
    for (auto _ : state) {
        // Steps the pointer by 97 pixels and wraps at the chart's width: 97, 194 and so on to
        // 1261, then 1358 % 1280 = 78, so successive passes do not hover at the same place.
        x = (x + 97) % 1280;
        const auto start = Clock::now();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 500), QPointF(x, 500), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent runs the handler before it returns, so render draws the state the move has
        // left; a posted event would wait for an event loop that does not run here.
        QCoreApplication::sendEvent(&chart, &move);
        chart.render(&image);
        paintMs.push_back(benchstats::since<std::milli>(start));
    }
    // Looks at the state after the last move only; a negative index counts as no highlight.
    if (chart.highlight() < 0) state.SkipWithError("the pointer highlighted no column");
    state.counters["repaint_ms"] = median(paintMs);
    state.counters["frame_ms"] = kFrameMs;
    state.counters["share_of_frame"] = median(paintMs) / kFrameMs;
}
BENCHMARK(ChartRepaintWithHover)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

ZR_WINDOW_BENCHMARK_MAIN()
