#!/usr/bin/env bash
# Builds ZRKESTRIX (with the IrDA stack module and the adaptor set-up utility) and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZR_BUILD_TESTS=OFF -DZR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
# ZRKESTRIX finds the stack library by its ProgID in its registration store (ZR_COM_REGISTRY, else
# ~/.config/ZR Kestrix/registry.ini); the build registered it only in the build tree's own store.
"$build/bin/zrregister" "$build/bin/libZandrellIrDA.so"
exec "$build/bin/ZRKESTRIX" "$@"
