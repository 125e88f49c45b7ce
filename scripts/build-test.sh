#!/usr/bin/env bash
# Builds the test tree (build/test): every program and test area with the address and
# undefined-behaviour sanitizers. Debug information is line tables only (-g1): enough for the
# sanitizers' and gdb's backtraces to name file and line, and it compiles about a fifth faster
# than full debug information. For a tree to step through with gdb, configure one of your own.
# Arguments name the targets to build (all when none).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DZR_SANITIZE=ON -DZR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" ${1:+--target "$@"}
