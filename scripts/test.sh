#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers and runs every test area
# (one ctest entry per test program); arguments go to ctest, e.g. -R session for one area.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZR_SANITIZE=ON -DZR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest -j "$(nproc)" --output-on-failure "$@"
