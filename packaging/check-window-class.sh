#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Test (under scripts/with-x.sh): the game started as the launcher starts it opens a window whose class is the entry's StartupWMClass.
# Usage: check-window-class.sh DESKTOP_FILE GAME_BINARY
# Docks and task bars group the window under the launcher's icon only when the classes match.
set -euo pipefail
entry=$1 game=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

exec_line=$(sed -n 's/^Exec=//p' "$entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || fail "$entry has no StartupWMClass"

# Start it the way a launcher does: the Exec line, resolved through PATH.
bin=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$bin"' EXIT
ln -s "$game" "$bin/$(basename "$game")"
PATH="$bin:$PATH" $exec_line &
pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n1) || fail "no window appeared"
class=$(xprop -id "$window" WM_CLASS)
echo "$class"
# WM_CLASS(STRING) = "instance", "class"
actual=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$class")
[ "$actual" = "$wm_class" ] || fail "window class is '$actual', the launcher expects '$wm_class'"
echo "PASS: window class $actual"
