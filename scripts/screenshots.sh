#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes every picture of docs/ afresh from the tree as it is: the desktop's windows under their own
# Xvfb and openbox (tests/screenshots.cpp, at 1x and with QT_SCALE_FACTOR=2), the page in headless
# Chromium (web/tests/screenshot.mjs), and the Windows program under Wine beside the Linux build
# (tests/windows/run.sh --update-docs, which builds it with the cached Qt for MinGW; HT_JOBS, 4
# here, sets its jobs). Commit the pictures it writes.
#
# usage: scripts/screenshots.sh [BUILD_DIR]   (default build-test; HT_X_DISPLAYS as for the tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-test}")
docs="$root/docs"

"$root/scripts/deps.sh" test
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target heads-tails-screenshots >/dev/null
"$root/scripts/with-x.sh" "$build/tests/heads-tails-screenshots" "$docs"
QT_SCALE_FACTOR=2 "$root/scripts/with-x.sh" "$build/tests/heads-tails-screenshots" "$docs"

# The page as the browser tests build it (web/tests/run.sh), with their npm packages.
"$root/web/build.sh" "$build/tests/web-build"
cd "$root/web/tests"
[ -e node_modules/.package-lock.json ] && [ ! package-lock.json -nt node_modules/.package-lock.json ] ||
    npm ci --no-audit --no-fund --loglevel=error
node screenshot.mjs "$build/tests/web-build/site" "$docs"

cd "$root"
HT_JOBS=${HT_JOBS:-4} tests/windows/run.sh --update-docs
