#!/usr/bin/env bash
# Compiles the whole tree (the program, the stack module, the adaptor utility, the simulators,
# the tests and the benchmarks) with clang instead of GCC, in build/clang, to keep the code
# within what both compilers take. Installs clang when missing. With --run-tests it then runs
# every test area too (further arguments go to ctest).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
if ! command -v clang++ >/dev/null; then
  echo "== Installing clang"
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends clang
fi

build="$root/build/clang"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DZR_SANITIZE=OFF -DZR_BUILD_TESTS=ON -DZR_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
echo "== Everything compiled with $(clang++ --version | head -n1)"
if [ "${1:-}" = "--run-tests" ]; then
  shift
  cd "$build"
  QT_QPA_PLATFORM=offscreen ctest -j "$(nproc)" --output-on-failure "$@"
fi
