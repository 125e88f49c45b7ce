#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers and runs every test area
# (one ctest entry per test program); arguments go to ctest, e.g. -R session for one area.
# Many areas spend much of their time waiting on timers and simulated peers (on two cores, twice
# as many areas as cores still leave more than half the processor time unused), so ctest runs
# three times as many areas as there are cores (the tests pass at that load and more:
# scripts/load-check.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build-test.sh"
cd "$root/build/test"
QT_QPA_PLATFORM=offscreen ctest -j "$((3 * $(nproc)))" --output-on-failure "$@"
