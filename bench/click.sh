#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times a real coin click through X input, from the press to the answer line's repaint, after 0, 10,000 and 30,000 clicks.
#
# usage: bench/click.sh [-n RUNS] [-H HISTORIES] [-c CLICKS] [-B BUILD_DIR] [-g GAME]
#
# Each run starts the game once under a virtual X server with a window manager
# (scripts/with-x.sh) and hands it to click-timer (bench/click_timer.cpp), which plays each
# history (HISTORIES, default 0,10000,30000) with real clicks through XTEST and times CLICKS
# single clicks after it (default 101), each from the fake press to the first XDamage report
# that meets the answer line. Where the coins and the answer line lie it reads from the facts
# the build writes (tests/facts.json); which cell's clicks never solve the board, from the
# game's rules (puzzle/). The report gives, per history, the median over the RUNS runs
# (default 3) of each run's median and 90th percentile, whether that 90th percentile is within a
# frame at 60 Hz (16.7 ms), the game's processor time per click, and how many of a run's timed
# clicks repainted the answer line once more after the repaint that ended their timing.
#
# The game, click-timer and the facts are built in Release (BUILD_DIR, default
# build-release-click, configured with the tests so that the facts are written; only these three
# targets are built). GAME times another build of the game with them, such as an older commit's.
source "$(dirname "$0")/under-x.sh" "$@"
runs=3
histories=0,10000,30000
clicks=101
build="$root/build-release-click"
game=
read_options n=runs H=histories c=clicks B=build g=game -- "$@"
shift $((OPTIND - 1))

# The second stage runs inside the X server that the first stage started.
if [ "${1:-}" = "--inside-x" ]; then
    timer=$2 facts=$3 game=$4 results=$5
    for run in $(seq "$runs"); do
        if ! "$timer" -H "$histories" -n "$clicks" "$facts" -- "$game" >>"$results"; then
            echo "click.sh: run $run failed" >&2
            exit 1
        fi
    done
    exit 0
fi

"$root/scripts/deps.sh" bench

echo "Building the game, click-timer and the facts (Release) in $build ..." >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target heads-tails click-timer test-facts-data >/dev/null
game=${game:-$build/app/heads-tails}
[ -x "$game" ] || { echo "click.sh: $game is not a program" >&2; exit 2; }

results=$(mktemp)
trap 'rm -f "$results"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Playing $histories clicks in $runs fresh games of $game ..." >&2
in_x "$build/bench/click-timer" "$build/tests/facts.json" "$game" "$results"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# median HISTORY KEY: the median over the runs of KEY=value on HISTORY's lines.
median() {
    awk -v history="$1" -v key="$2" '{
            delete kv; for (i = 1; i <= NF; i++) { split($i, pair, "="); kv[pair[1]] = pair[2] }
            if (kv["history"] == history) print kv[key]
        }' "$results" | sort -g | awk '{ v[NR] = $1 } END {
            if (NR == 0) { print "nan"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.0f\n", m }'
}

printf '\nA real click (X input to the answer line'"'"'s repaint) under Xvfb + openbox: medians of %d runs of %s timed clicks\n' \
    "$runs" "$clicks"
printf 'game: %s\nload average (1, 5, 15 min): before %s, after %s\n\n' "$game" "$load_before" "$load_after"
printf '%14s %12s %10s %16s %14s %14s\n' "clicks before" "median µs" "p90 µs" "p90 in a frame" "game CPU µs" \
    "late repaints"
frame_us=16667  # a frame at 60 Hz
for history in ${histories//,/ }; do
    p90=$(median "$history" p90_us)
    within=$(awk -v p="$p90" -v f="$frame_us" 'BEGIN { print (p != "nan" && p <= f) ? "yes" : "NO" }')
    printf '%14s %12s %10s %16s %14s %14s\n' "$history" "$(median "$history" median_us)" "$p90" "$within" \
        "$(median "$history" cpu_us)" "$(median "$history" late)"
done
