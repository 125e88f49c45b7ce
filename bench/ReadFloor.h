#pragma once
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

#include "bench/BenchStats.h"

namespace benchstats {

// The floor of a file loader: microseconds to open the file and read all its bytes.
inline double ReadFileUs(const QString& path) {
    const auto start = Clock::now();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(file.readAll());
    file.close();
    return since<std::micro>(start);
}

}  // namespace benchstats
