#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those that are missing.
# The windows' captions are measured in Liberation Sans and Liberation Mono (fonts-liberation2),
# free fonts with the widths of the fonts the layouts were drawn with; fontconfig finds them, also
# on the offscreen platform the tests use. The tests read the text of the PDF files they print to
# with pdftotext (poppler-utils). What only a window manager decides is tested on a virtual X
# server (xvfb) with the openbox window manager, reading the stacking order with xprop (x11-utils)
# and clicking with the X server's pointer (xdotool).
set -euo pipefail

packages=(
  cmake ninja-build g++ lld pkg-config
  qt6-base-dev qt6-serialport-dev libgl-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig fonts-liberation2 fonts-dejavu-core
  poppler-utils
  xvfb openbox xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo: apt-get install ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
