// Loading the language file against the floor of reading the same bytes from disk, both from a
// folder laid out as the program folder is: every file the build puts beside the program (help
// pages, user file, language file) and the program's own binaries, so that the loader's listing
// of the folder costs what it costs there.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/common/Language.h"
#include "bench/BenchStats.h"
#include "bench/ReadFloor.h"
#include "platform/MsgBox.h"
#include "platform/ProgramFolder.h"

namespace {

class ProgramFolderCopy {
public:
    ProgramFolderCopy() {
        const QDir resources(QStringLiteral(ZR_RESOURCES));
        for (const QString& name : resources.entryList(QDir::Files)) QFile::copy(resources.filePath(name), dir_.filePath(name));
        // The binaries are listed, never read: empty files of the same names stand in for them.
        for (const QString& name : QStringLiteral(ZR_PROGRAM_BINARIES).split(u',')) {
            QFile stand(dir_.filePath(name));
            stand.open(QIODevice::WriteOnly);
        }
        platform::setProgramFolder(dir_.path());
    }
    ~ProgramFolderCopy() { platform::setProgramFolder({}); }
    QString languageFile() const { return dir_.filePath(QStringLiteral("english.txt")); }
    qsizetype entries() const { return QDir(dir_.path()).entryList(QDir::Files).size(); }

private:
    QTemporaryDir dir_;
};

using benchstats::Clock;
using benchstats::median;
double usSince(Clock::time_point start) { return benchstats::since<std::micro>(start); }

// Each iteration reads the file's bytes (the floor), then loads it; the two alternate, so both
// see the same state of the page cache and the machine.
void LoadLanguageFile(benchmark::State& state) {
    const ProgramFolderCopy folder;
    bool reported = false;
    platform::setMsgBoxHook([&reported](const platform::MsgBoxRequest&) {
        reported = true;
        return platform::MsgResult::Ok;
    });
    std::vector<double> readUs, loadUs;
    for (auto _ : state) {
        readUs.push_back(benchstats::ReadFileUs(folder.languageFile()));

        auto start = Clock::now();
        language::LoadLanguageFile(QStringLiteral("english.txt"));
        loadUs.push_back(usSince(start));
        benchmark::DoNotOptimize(language::LangText[0]);
    }
    platform::setMsgBoxHook({});
    if (reported || language::LangText[0].isEmpty()) state.SkipWithError("the language file did not load");
    state.counters["folder_files"] = double(folder.entries());
    state.counters["load_us"] = median(loadUs);
    state.counters["read_us"] = median(readUs);
    state.counters["ratio"] = median(loadUs) / median(readUs);
}
BENCHMARK(LoadLanguageFile)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
