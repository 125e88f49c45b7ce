#pragma once
#include <QApplication>
#include <benchmark/benchmark.h>

// The main function of a benchmark that needs windows: they are drawn offscreen, so the figures
// do not depend on a display.
#define ZR_WINDOW_BENCHMARK_MAIN()                    \
    int main(int argc, char** argv) {                 \
        qputenv("QT_QPA_PLATFORM", "offscreen");      \
        QApplication app(argc, argv);                 \
        benchmark::Initialize(&argc, argv);           \
        benchmark::RunSpecifiedBenchmarks();          \
        benchmark::Shutdown();                        \
        return 0;                                     \
    }
