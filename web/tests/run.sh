#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version into BUILD_DIR (web/build.sh: CMake under emscripten), installs the
# tests' npm packages from package-lock.json when they changed, and plays the page in one of
# Debian's browser engines: HT_ENGINE=chromium (the default; page.test.mjs and text_box.test.mjs,
# and webapp.test.mjs and lighthouse.test.mjs, which are written for Chromium's own protocol),
# firefox or webkit (page.test.mjs, text_box.test.mjs). WebKit needs an X server: without one,
# the run starts its own through scripts/with-x.sh (HT_X_DISPLAYS picks its range). The tests read the texts the build wrote
# (BUILD_DIR/texts/texts.json), the module it made the site from (BUILD_DIR/web/module) and the
# game's facts the desktop build wrote (HT_FACTS, its tests/facts.json; CTest sets it).
# HT_TEST_NAME runs only the tests whose names match it.
#
# usage: HT_FACTS=FACTS_JSON [HT_ENGINE=ENGINE] run.sh BUILD_DIR
#        run.sh --prepare BUILD_DIR   (only the build and the npm packages, for runs in parallel)
#        HT_WEB_PREPARED=1 ... run.sh BUILD_DIR   (after --prepare: neither again)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prepare_only=
if [ "${1:-}" = --prepare ]; then prepare_only=1; shift; fi
build=$(realpath -m "${1:?usage: HT_FACTS=FACTS_JSON [HT_ENGINE=ENGINE] run.sh [--prepare] BUILD_DIR}")
engine=${HT_ENGINE:-chromium}
case "$engine" in
    chromium) files=(page.test.mjs text_box.test.mjs webapp.test.mjs lighthouse.test.mjs) ;;
    firefox | webkit) files=(page.test.mjs text_box.test.mjs) ;;
    *) echo "run.sh: HT_ENGINE must be chromium, firefox or webkit, not '$engine'" >&2; exit 2 ;;
esac

if [ -z "${HT_WEB_PREPARED:-}" ]; then
    "$here/../build.sh" "$build"
    cd "$here"
    if [ ! -e node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]
    then
        npm ci --no-audit --no-fund --loglevel=error
    fi
fi
[ -z "$prepare_only" ] || exit 0
: "${HT_FACTS:?HT_FACTS must name tests/facts.json of the desktop build}"
if [ "$engine" = webkit ] && [ -z "${HT_TEST_DISPLAY:-}" ]; then
    HT_WEB_PREPARED=1 exec "$here/../../scripts/with-x.sh" "$0" "$build"
fi
cd "$here"
HT_ENGINE=$engine HT_SITE="$build/site" HT_TEXTS="$build/texts/texts.json" HT_MODULE="$build/web/module" \
    exec node --test --test-concurrency=1 --test-reporter=tap \
    ${HT_TEST_NAME:+--test-name-pattern="$HT_TEST_NAME"} "${files[@]}"
