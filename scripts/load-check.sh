#!/usr/bin/env bash
# Runs the whole test suite three times in a row while the machine is busy: stress-ng keeps a CPU
# load of twice the number of cores for the whole run. Every run must pass. Builds the test tree
# first (as scripts/test.sh does); arguments go to ctest, e.g. -R irdacom for one area.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
if ! command -v stress-ng >/dev/null; then
  echo "== Installing stress-ng"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get install -y stress-ng >/dev/null
fi

bash "$root/scripts/build-test.sh"
build="$root/build/test"

workers=$((2 * $(nproc)))
echo "== Starting stress-ng with $workers CPU workers"
stress-ng --cpu "$workers" --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null || true' EXIT
sleep 5

cd "$build"
for run in 1 2 3; do
  echo "== Run $run of 3 (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
  QT_QPA_PLATFORM=offscreen ctest -j "$(nproc)" --output-on-failure "$@"
done
echo "== All three runs passed under load"
