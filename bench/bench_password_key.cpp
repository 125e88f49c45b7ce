// The password key that every log-in and every user editor update waits on: the program's
// derivation (libcrypto) against the program's earlier one (Qt's QPasswordDigestor), both at the
// default round count on the same password and salt, in alternating pairs so that both see the
// same machine. The earlier derivation lives here only, as the floor.
#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QPasswordDigestor>

#include "app/session/PasswordHash.h"
#include "bench/BenchStats.h"

namespace {

using benchstats::Clock;
using benchstats::median;

void PasswordKey(benchmark::State& state) {
    const QByteArray password = QStringLiteral("Operator-Pw-2026").toCaseFolded().toUtf8();
    const QByteArray salt = QByteArray::fromHex("5a17c0ffee00d15ea5e0ba5eba11f00d");
    const int rounds = PasswordHash::kDefaultIterations;
    std::vector<double> programMs, earlierMs;
    bool same = true;
    for (auto _ : state) {
        auto start = Clock::now();
        const QByteArray earlier =
            QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, rounds, PasswordHash::kHashBytes);
        earlierMs.push_back(benchstats::since<std::milli>(start));

        start = Clock::now();
        const QByteArray key = PasswordHash::pbkdf2HmacSha256(password, salt, rounds, PasswordHash::kHashBytes);
        programMs.push_back(benchstats::since<std::milli>(start));

        same = same && key == earlier && !key.isEmpty();
        benchmark::DoNotOptimize(key.constData());
    }
    if (!same) state.SkipWithError("the two derivations gave different keys");
    state.counters["rounds"] = rounds;
    state.counters["program_ms"] = median(programMs);
    state.counters["earlier_ms"] = median(earlierMs);
    state.counters["speed_up"] = median(earlierMs) / median(programMs);
}
BENCHMARK(PasswordKey)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
