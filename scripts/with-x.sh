#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command inside its own virtual X server with a window manager (Xvfb + openbox), for
# the tests that only a real X server can show: window manager, focus, enabling, closing.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

runtime=$(mktemp -d)
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

# -displayfd picks a free display number, so parallel runs never collide.
Xvfb -displayfd 3 -screen 0 ${HT_XVFB_SCREEN:-1280x1024x24} -dpi 96 -nolisten tcp 3>"$runtime/display" 2>"$runtime/xvfb.log" &
x_pid=$!
for _ in $(seq 100); do [ -s "$runtime/display" ] && break; sleep 0.05; done
[ -s "$runtime/display" ] || { echo "Xvfb did not start:" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$runtime/display")"
# Names the display started here: tests that stop the window manager run only on it.
export HT_TEST_DISPLAY=$DISPLAY

openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
wm_pid=$!
# Wait until the window manager owns the screen, so windows get frames from the start.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
unset QT_QPA_PLATFORM
"$@"
