#!/usr/bin/env bash
# Renders every window of ZRKESTRIX and of the adaptor utility, in each of its states (each
# connection choice of the log-in window, each tab, the short and tall link windows, ...), into
# PNG files in build/screenshots/: one per window and state. The windows are drawn offscreen, with
# the fonts the programs use: no display, no hardware. (The IrDA stack module has no window.)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The windows come from the layout check's catalogue of windows, built in the test build.
build="$root/build/test"
out="$root/build/screenshots"
echo "== Building the window catalogue (test_windows) and the program folder's language file in $build"
bash "$root/scripts/build-test.sh" test_windows zr_resources

echo "== Rendering the windows into $out"
rm -rf "$out"
mkdir -p "$out"
ZR_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=offscreen "$build/bin/test_windows" \
  --gtest_filter='Programs/Screenshot.*' --gtest_brief=1
echo "== $(find "$out" -name '*.png' | wc -l) images in $out"
