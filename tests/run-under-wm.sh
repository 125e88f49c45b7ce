#!/usr/bin/env bash
# Runs a test program on a real X server with a window manager: what only a window manager decides
# (which window stands above which, whether a real pointer's click reaches a button) is not seen on
# the offscreen platform. Starts a virtual X server (Xvfb) on a display number of its own choosing,
# so that several runs side by side never share one, and the openbox window manager on it; runs the
# command given with Qt's X11 platform on that display; then stops both, whatever the command did.
# Usage: run-under-wm.sh COMMAND [ARGUMENTS...]
set -uo pipefail

for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null ||
    { echo "run-under-wm.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
stop() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT

# Xvfb writes the display number it took to the descriptor given, once it accepts connections.
# The pipe is opened for reading and writing here, so that neither side waits on the other.
mkfifo "$work/display"
exec {display_fd}<>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
number=""
if ! read -r -t 60 -u "$display_fd" number || [ -z "$number" ]; then
  echo "run-under-wm.sh: the X server did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
exec {display_fd}<&-
export DISPLAY=":$number"

# openbox announces itself on the root window (_NET_SUPPORTING_WM_CHECK) once it manages windows.
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
managed=""
for _ in $(seq 600); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then managed=1; break; fi
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$managed" ]; then
  echo "run-under-wm.sh: the window manager did not start" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

# No desktop session runs on this display: with no session bus named, Qt's X11 platform would ask
# the bus library to start one for the display, which fails and leaves a buffer that the leak
# checker reports. An address that names no bus makes it look for none.
DBUS_SESSION_BUS_ADDRESS="disabled:" QT_QPA_PLATFORM=xcb "$@"
