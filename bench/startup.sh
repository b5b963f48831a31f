#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compares start-up time (process start to the main window's first paint) and peak memory of the game with sgt-flip.
#
# usage: bench/startup.sh [-n RUNS] [-w WAIT_MS] [-B BUILD_DIR]
#
# Both programs run under one virtual X server with a window manager (scripts/with-x.sh), in
# alternating order so that a slow patch of the machine hits both alike. Each run is timed by
# window-timer (bench/window_timer.cpp), which forks the program and watches for its window to
# be mapped and first painted (XDamage), then reads the peak resident memory (VmHWM) of the
# window's process WAIT_MS after that paint, so both programs are measured in their settled state.
# One unrecorded run of each comes first, so neither pays for cold file caches, and sgt-flip
# not for GTK's one-time OpenGL probe of a new X server (it stores the result on the root
# window; the probe alone costs GTK about 500 ms and 55 MB). The report gives medians, and the
# ratios heads-tails / sgt-flip.
#
# The game and window-timer are built in Release (BUILD_DIR, default build-release).
source "$(dirname "$0")/under-x.sh" "$@"
runs=10
wait_ms=500
build="$root/build-release"
read_options n=runs w=wait_ms B=build -- "$@"
shift $((OPTIND - 1))

peer=/usr/games/sgt-flip
peer_title=Flip
game_title=Heads-Tails

# The second stage runs inside the X server that the first stage started.
if [ "${1:-}" = "--inside-x" ]; then
    timer=$2 game=$3 results=$4
    run() {  # run NAME TITLE COMMAND...: one timed start, its key=value line appended to results
        local name=$1 title=$2
        shift 2
        local line
        if ! line=$("$timer" -t "$title" -w "$wait_ms" -T 60 -- "$@" 2>/dev/null); then
            echo "startup.sh: $name did not show a painted window: $line" >&2
            return 1
        fi
        echo "$name $line" >>"$results"
    }
    # Warm the caches for both; not recorded.
    "$timer" -t "$game_title" -w 100 -- "$game" >/dev/null 2>&1 || true
    "$timer" -t "$peer_title" -w 100 -- "$peer" >/dev/null 2>&1 || true
    for i in $(seq "$runs"); do
        if [ $((i % 2)) -eq 1 ]; then
            run heads-tails "$game_title" "$game"
            run sgt-flip "$peer_title" "$peer"
        else
            run sgt-flip "$peer_title" "$peer"
            run heads-tails "$game_title" "$game"
        fi
        printf '.' >&2
    done
    echo >&2
    exit 0
fi

"$root/scripts/deps.sh" bench
[ -x "$peer" ] || { echo "startup.sh: $peer is missing (Debian package sgt-puzzles)" >&2; exit 2; }

echo "Building the game and window-timer (Release) in $build ..." >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target heads-tails window-timer >/dev/null
game="$build/app/heads-tails"
timer="$build/bench/window-timer"

results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "Starting each program $runs times, alternating ..." >&2
in_x "$timer" "$game" "$results"

# median NAME KEY: the median of KEY=value over NAME's runs.
median() {
    awk -v name="$1" -v key="$2" '$1 == name {
            for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == key) print kv[2] }
        }' "$results" | sort -g | awk '{ v[NR] = $1 } END {
            if (NR == 0) { print "nan"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.1f\n", m }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "nan" }'; }

printf '\nStart-up under Xvfb + openbox, median of %d runs each (wait %d ms before reading memory)\n\n' "$runs" "$wait_ms"
printf '%-12s %14s %12s %12s %14s %10s\n' program "first paint ms" "mapped ms" "CPU ms" "peak RSS kB" "libs"
for name in heads-tails sgt-flip; do
    printf '%-12s %14s %12s %12s %14s %10s\n' "$name" "$(median "$name" paint_ms)" "$(median "$name" map_ms)" \
        "$(median "$name" cpu_ms)" "$(median "$name" vmhwm_kb)" "$(median "$name" so_mapped)"
done
paint_ratio=$(ratio "$(median heads-tails paint_ms)" "$(median sgt-flip paint_ms)")
rss_ratio=$(ratio "$(median heads-tails vmhwm_kb)" "$(median sgt-flip vmhwm_kb)")
cpu_ratio=$(ratio "$(median heads-tails cpu_ms)" "$(median sgt-flip cpu_ms)")
printf '\nheads-tails / sgt-flip: first paint %sx (goal <= 0.80), peak RSS %sx (goal <= 1.00), CPU %sx\n' \
    "$paint_ratio" "$rss_ratio" "$cpu_ratio"
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r != "nan" && r <= g) ? "met" : "MISSED" }'; }
printf 'first paint goal: %s; peak RSS goal: %s\n' "$(verdict "$paint_ratio" 0.80)" "$(verdict "$rss_ratio" 1.00)"
