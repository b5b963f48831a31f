#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version with CMake under Debian's emscripten into BUILD_DIR (default
# build-web; the site is BUILD_DIR/site): the same as
#   emcmake cmake -S . -B build-web && cmake --build build-web
# Needs the packages of `scripts/deps.sh web`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-web}")
if [ ! -e "$build/CMakeCache.txt" ]; then
    emcmake cmake -S "$root" -B "$build" -G Ninja -DHT_WARNINGS_AS_ERRORS=ON >/dev/null
fi
cmake --build "$build"
