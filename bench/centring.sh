#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the game many times and counts the starts whose main window ended centred on the
# screen, frame included, and the starts whose frame moved after it was first mapped (a jump
# the player would see).
#
# usage: bench/centring.sh [-n RUNS] [-B BUILD_DIR]
#
# All runs share one virtual X server with a window manager (scripts/with-x.sh); openbox puts a
# new window at the top left unless the program places it, so only the program centres it.
# Each start is watched from outside: xev records the window manager's frame windows from their
# creation on, and after a second the client's place and the frame the manager reports
# (_NET_FRAME_EXTENTS) give the frame's place. The game is taken from BUILD_DIR (default
# build-test), built there if missing.
source "$(dirname "$0")/under-x.sh" "$@"
runs=50
build="$root/build-test"
read_options n=runs B=build -- "$@"
shift $((OPTIND - 1))

# The second stage runs inside the X server that the first stage started.
if [ "${1:-}" = "--inside-x" ]; then
    game=$2
    read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    for i in $(seq "$runs"); do
        xev -root -event substructure >"$log" 2>/dev/null &
        xev_pid=$!
        sleep 0.2
        "$game" 2>/dev/null &
        game_pid=$!
        window=
        for _ in $(seq 500); do
            window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 || true)
            [ -n "$window" ] && break
            sleep 0.02
        done
        sleep 1
        if [ -z "$window" ]; then
            echo "run $i: no window" >&2
            kill "$game_pid" "$xev_pid" 2>/dev/null || true
            continue
        fi
        read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 }
            /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
        # left, right, top, bottom
        read -r l r t b < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
        wmctrl -i -c "$window"
        wait "$game_pid" || true
        kill "$xev_pid" 2>/dev/null || true
        wait "$xev_pid" 2>/dev/null || true

        frame_x=$((x - l)) frame_y=$((y - t)) frame_w=$((w + l + r)) frame_h=$((h + t + b))
        want_x=$(((screen_w - frame_w) / 2)) want_y=$(((screen_h - frame_h) / 2))
        [ "$want_x" -lt 0 ] && want_x=0
        [ "$want_y" -lt 0 ] && want_y=0
        centred=no
        [ "$frame_x" -eq "$want_x" ] && [ "$frame_y" -eq "$want_y" ] && centred=yes
        # The frame is the window the client was reparented into; after its MapNotify, any
        # ConfigureNotify of it at another place is a visible jump.
        client=$(printf '0x%x' "$window")
        jumps=$(awk -v client="$client" 'BEGIN { RS = "" }
            /^ReparentNotify/ && $0 ~ ("window " client ",") { match($0, /parent 0x[0-9a-f]+/); frame = substr($0, RSTART + 7, RLENGTH - 7) }
            frame != "" && /^ConfigureNotify/ && $0 ~ ("window " frame ",") {
                match($0, /\(-?[0-9]+,-?[0-9]+\)/); at = substr($0, RSTART, RLENGTH)
                if (mapped && at != last) moves++
                last = at }
            frame != "" && /^MapNotify/ && $0 ~ ("window " frame " *,") { mapped = 1 }
            frame != "" && /^UnmapNotify/ && $0 ~ ("window " frame ",") { exit }
            END { print moves + 0 }' "$log")
        echo "run $i: frame ${frame_w}x${frame_h} at $frame_x,$frame_y (centred at $want_x,$want_y): centred=$centred jumps=$jumps"
    done
    exit 0
fi

"$root/scripts/deps.sh" test
game="$build/app/heads-tails"
if [ ! -x "$game" ]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null
    cmake --build "$build" --target heads-tails >/dev/null
fi
results=$(mktemp)
trap 'rm -f "$results"' EXIT
in_x "$game" | tee "$results"
centred=$(grep -c 'centred=yes' "$results" || true)
still=$(grep -c 'jumps=0$' "$results" || true)
echo "centred: $centred of $runs starts; placed without a visible jump: $still of $runs"
