// Loading the language file against the floor of reading the same bytes from disk.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/common/Language.h"
#include "platform/ProgramFolder.h"

namespace {

struct LanguageFolder {
    QTemporaryDir dir;
    QString path;
    LanguageFolder() {
        QFile::copy(QStringLiteral(ZR_RESOURCES "/english.txt"), dir.filePath("english.txt"));
        path = dir.filePath("english.txt");
        platform::setProgramFolder(dir.path());
    }
};

LanguageFolder& folder() {
    static LanguageFolder f;
    return f;
}

void ReadBytesOnly(benchmark::State& state) {
    const QString path = folder().path;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}
BENCHMARK(ReadBytesOnly);

void LoadLanguageFile(benchmark::State& state) {
    folder();
    for (auto _ : state) {
        language::LoadLanguageFile(QStringLiteral("english.txt"));
        benchmark::DoNotOptimize(language::LangText[0]);
    }
}
BENCHMARK(LoadLanguageFile);

}  // namespace

BENCHMARK_MAIN();
