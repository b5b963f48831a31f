#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command inside its own virtual X server with a window manager (Xvfb + openbox), for
# the tests that only a real X server can show: window manager, focus, enabling, closing.
#
# HT_X_DISPLAYS=FIRST-LAST (for example 200-299) makes it take the first free display number in
# that range, for people who run their own X servers beside the suite; by default Xvfb picks
# the lowest free number itself. HT_X_WAIT is how many seconds Xvfb and openbox may take to be
# ready (default 60: a loaded machine can be slow to start them).
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
wait_seconds=${HT_X_WAIT:-60}

runtime=$(mktemp -d)
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

# Polls COMMAND... every 50 ms until it succeeds; fails naming WHAT after the deadline.
wait_until() {
    local what=$1 deadline=$((SECONDS + wait_seconds))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "with-x.sh: gave up after ${wait_seconds}s waiting for $what" >&2; return 1; }
        sleep 0.05
    done
}
x_ready() { [ -s "$runtime/display" ] || ! kill -0 "$x_pid" 2>/dev/null; }

# Starts Xvfb on display $1 (or, with "-", on one it picks); -displayfd reports the number once
# the server accepts connections. Returns non-zero when the server ended instead.
start_x() {
    local display=()
    [ "$1" = - ] || display=(":$1")
    : >"$runtime/display"
    Xvfb "${display[@]}" -displayfd 3 -screen 0 "${HT_XVFB_SCREEN:-1280x1024x24}" -dpi 96 -nolisten tcp \
        3>"$runtime/display" 2>"$runtime/xvfb.log" &
    x_pid=$!
    wait_until "Xvfb to accept connections" x_ready || { cat "$runtime/xvfb.log" >&2; exit 1; }
    [ -s "$runtime/display" ]
}

if [ -n "${HT_X_DISPLAYS:-}" ]; then
    [[ $HT_X_DISPLAYS =~ ^([0-9]+)-([0-9]+)$ ]] ||
        { echo "with-x.sh: HT_X_DISPLAYS must be FIRST-LAST, such as 200-299, not '$HT_X_DISPLAYS'" >&2; exit 2; }
    started=
    for ((number = BASH_REMATCH[1]; number <= BASH_REMATCH[2]; number++)); do
        # A lock file or socket means another server has it; Xvfb itself refuses a taken one.
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
        if start_x "$number"; then started=1; break; fi
    done
    [ -n "$started" ] || { echo "with-x.sh: no free X display in $HT_X_DISPLAYS" >&2; exit 1; }
else
    start_x - || { echo "Xvfb did not start:" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
fi
export DISPLAY=":$(head -n1 "$runtime/display")"
# Names the display started here: tests that stop the window manager run only on it.
export HT_TEST_DISPLAY=$DISPLAY

openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
wm_pid=$!
# Windows get frames from the start only once the window manager owns the screen and keeps the
# client list that wmctrl reads (openbox sets _NET_SUPPORTING_WM_CHECK before _NET_CLIENT_LIST).
wm_ready() {
    kill -0 "$wm_pid" 2>/dev/null || { cat "$runtime/openbox.log" >&2; echo "with-x.sh: openbox ended" >&2; exit 1; }
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && wmctrl -l >/dev/null 2>&1
}
wait_until "openbox to manage the screen (_NET_SUPPORTING_WM_CHECK, _NET_CLIENT_LIST)" wm_ready ||
    { cat "$runtime/openbox.log" >&2; exit 1; }
unset QT_QPA_PLATFORM
"$@"
