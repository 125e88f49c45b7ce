#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers and runs every test area
# (one ctest entry per test program); arguments go to ctest, e.g. -R session for one area.
# Many areas spend much of their time waiting on timers and simulated peers, so ctest runs twice
# as many areas as there are cores (the tests pass at that load and more: scripts/load-check.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build-test.sh"
cd "$root/build/test"
QT_QPA_PLATFORM=offscreen ctest -j "$((2 * $(nproc)))" --output-on-failure "$@"
