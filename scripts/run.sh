#!/usr/bin/env bash
# Builds ZRKESTRIX (with the IrDA stack module and the adaptor set-up utility) and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
echo "== Checking the Debian packages the build needs"
bash "$root/scripts/install-deps.sh"

build="$root/build/release"
echo "== Configuring the release build in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZR_BUILD_TESTS=OFF -DZR_BUILD_BENCH=OFF >/dev/null
echo "== Building ZRKESTRIX, the IrDA stack module, the adaptor utility and zrsim (a first build takes a few minutes)"
cmake --build "$build" -j "$(nproc)"
# ZRKESTRIX finds the stack library by its ProgID in its registration store (ZR_COM_REGISTRY, else
# ~/.config/ZR Kestrix/registry.ini); the build registered it only in the build tree's own store.
echo "== Registering the IrDA stack module $build/bin/libZandrellIrDA.so"
"$build/bin/zrregister" "$build/bin/libZandrellIrDA.so"
echo "== Starting $build/bin/ZRKESTRIX"
exec "$build/bin/ZRKESTRIX" "$@"
