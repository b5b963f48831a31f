#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows stage of ./test.sh: builds the Windows program and its tests
# (packaging/windows/build.sh --tests, which reuses the cached Qt for MinGW), runs the tests that
# need no X server under Wine (CTest's emulator, tests/windows/wine.sh), then plays the program
# from the zip under Wine on Xvfb + openbox beside the Linux build (program_under_wine.py).
# Wine gets a prefix of this run's own in a temporary folder, removed at the end. HT_WINDOWS_BUILD,
# HT_WINDOWS_CACHE and HT_JOBS are build.sh's.
#
# tests/windows/run.sh [--update-docs]: --update-docs also copies the screenshot of the two
# windows side by side into docs/.
set -euo pipefail
cd "$(dirname "$0")/../.."
update_docs=
case "${1:-}" in
    --update-docs) update_docs=1 ;;
    "") ;;
    *) echo "usage: $0 [--update-docs]" >&2; exit 2 ;;
esac
jobs=${HT_JOBS:-$(nproc)}
packaging/windows/build.sh --tests
build=${HT_WINDOWS_BUILD:-$PWD/build-windows}

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/heads-tails-wine.XXXXXX")
export WINEPREFIX
program=$(mktemp -d "${TMPDIR:-/tmp}/heads-tails-zip.XXXXXX")
cleanup() {
    # Only this run's Wine: the server of this prefix.
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX" "$program"
}
trap cleanup EXIT
# The prefix is made once, before tests start in parallel in it.
tests/windows/wine.sh wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w

echo "-- the tests without X, built for Windows, under Wine"
ctest --test-dir "$build/game" --output-on-failure -j 4 --no-tests=error

echo "-- the programs from the zip: their properties, then the game under Wine beside the Linux build"
# The Linux build's game and the facts of where its controls lie, from the suite's build folder.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-test -j "$jobs" --target heads-tails test-facts-data
zip_name=$(cat "$build/game/windows-zip-name")
(cd "$program" && unzip -q "$build/$zip_name")
folder=$program/${zip_name%.zip}
version=${zip_name#heads-tails-}
tests/windows/check_programs.py "$folder" "${version%-windows-x86_64.zip}" resources/icons
scripts/with-x.sh tests/windows/program_under_wine.py "$folder" \
    build-test/app/heads-tails build-test/texts/texts.json build-test/tests/facts.json "$build/screenshots"
if [ -n "$update_docs" ]; then
    cp "$build/screenshots/windows-beside-linux.png" docs/screenshot-windows.png
fi
