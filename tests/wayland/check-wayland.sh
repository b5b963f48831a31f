#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Test: the game as a native Wayland client under headless weston. Its window appears with the
# right title, app id and fixed size, a coin press and the instructions window work, and closing
# the main window ends the process.
# Usage: check-wayland.sh GAME_BINARY PLUGIN_DIR APP_ID TEXTS_JSON
# (TEXTS_JSON: the build's texts/texts.json, where the window captions are taken from.)
#
# What the compositor received is read from weston's own protocol log (--logger-scopes=proto):
# every request the game made, so title, app id and size hints are checked where a desktop sees
# them. Headless weston has no seat, so input comes from the probe plugin in PLUGIN_DIR, loaded
# into the unchanged game by Qt (see wayland_probe.cpp).
set -euo pipefail
game=$1 plugins=$2 app_id=$3 texts=$4
english() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["languages"]["en"][sys.argv[2]])' "$texts" "$1"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
cleanup() {
    [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime
socket=ht-wayland
weston --backend=headless-backend.so --width=1280 --height=1024 --socket="$socket" --no-config \
    --idle-time=0 --logger-scopes=log,proto --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!
# A loaded machine can take a while to start weston: wait for its socket, for a minute at most.
deadline=$((SECONDS + 60))
until [ -S "$runtime/$socket" ]; do
    kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2 || true; fail "weston ended before it made its socket"; }
    [ "$SECONDS" -lt "$deadline" ] || { cat "$runtime/weston.log" >&2 || true; fail "timed out waiting for weston's socket $socket"; }
    sleep 0.05
done

# A native Wayland client only: no X display to fall back to.
set +e
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=htwaylandprobe \
    timeout 180 "$game" 2>"$runtime/game.err"
status=$?
set -e
echo "== the game's stderr"
cat "$runtime/game.err"
echo "== exit status $status"

probe() { grep -xF "probe: $1" "$runtime/game.err" >/dev/null || fail "the probe did not report '$1'"; }
probe "platform=wayland"
probe "desktop-file=$app_id"
main_title=$(english caption)
instructions_title=$(english instructions)
probe "main title=$main_title size=432x494 fixed=1 exposed=1"
probe "answer=1:5"
probe "cell5 front=0 back=1"
probe "instructions title=$instructions_title size=424x226 fixed=1 exposed=1"
probe "while instructions open: answer=1:5 main-shown=1"
probe "instructions closed: answer=2:5,6"
probe "closing main"
if grep '^probe: error=' "$runtime/game.err"; then fail "the probe could not finish"; fi
[ "$status" -eq 0 ] || fail "the game ended with status $status after its main window was closed (124: still running)"

echo "== what weston received"
python3 - "$runtime/weston.log" "$app_id" "$main_title" "$instructions_title" <<'PY' || fail "the compositor did not see the windows as expected"
# Follows each xdg_toplevel from its creation to its destruction (ids are reused afterwards).
import re, sys
log, app_id, main_title, instructions_title = sys.argv[1:5]
request = re.compile(r'\[proto\] client \S+ rq (\w+)@(\d+)\.(\w+)\((.*)\)$')
live, windows = {}, []
for line in open(log, encoding='utf-8', errors='replace'):
    m = request.search(line.rstrip('\n'))
    if not m:
        continue
    interface, oid, name, args = m.groups()
    if interface == 'xdg_surface' and name == 'get_toplevel':
        new = re.search(r'xdg_toplevel@(\d+)', args).group(1)
        live[new] = {'title': None, 'app_id': None, 'min': None, 'max': None, 'destroyed': False}
        windows.append(live[new])
    elif interface == 'xdg_toplevel' and oid in live:
        w = live[oid]
        if name == 'set_title': w['title'] = args.strip('"')
        elif name == 'set_app_id': w['app_id'] = args.strip('"')
        elif name == 'set_min_size': w['min'] = args
        elif name == 'set_max_size': w['max'] = args
        elif name == 'destroy':
            w['destroyed'] = True
            del live[oid]
for w in windows:
    print(w)
def one(title):
    found = [w for w in windows if w['title'] == title]
    assert len(found) == 1, f'expected one toplevel titled {title!r}, found {len(found)}'
    return found[0]
main, instructions = one(main_title), one(instructions_title)
for w, size in ((main, '432, 494'), (instructions, '424, 226')):
    assert w['app_id'] == app_id, f"app id {w['app_id']!r}"
    assert w['min'] == w['max'] == size, f"size hints {w['min']} .. {w['max']}, expected {size}"
# Closing the instructions hides them, which takes their toplevel away; the main window goes
# with the process.
assert instructions['destroyed'], 'the instructions window stayed on screen after its close'
assert len(windows) == 2, f'{len(windows)} toplevels, expected the main window and the English instructions'
PY
echo "PASS: the game ran as a Wayland client under headless weston"
