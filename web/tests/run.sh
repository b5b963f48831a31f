#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version into BUILD_DIR (web/build.sh: CMake under emscripten) and plays it
# in Debian's headless Chromium (the tests in page.test.mjs, webapp.test.mjs, text_box.test.mjs
# and lighthouse.test.mjs), which read the texts the build wrote (BUILD_DIR/texts/texts.json), the
# module it made the site from (BUILD_DIR/web/module) and the game's facts the desktop build wrote (HT_FACTS, its
# tests/facts.json; CTest sets it). Installs the test's npm packages from package-lock.json when
# they changed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath -m "${1:?usage: HT_FACTS=FACTS_JSON run.sh BUILD_DIR}")
: "${HT_FACTS:?HT_FACTS must name tests/facts.json of the desktop build}"
"$here/../build.sh" "$build"
cd "$here"
if [ ! -e node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]
then
    npm ci --no-audit --no-fund --loglevel=error
fi
HT_SITE="$build/site" HT_TEXTS="$build/texts/texts.json" HT_MODULE="$build/web/module" \
    exec node --test --test-concurrency=1 --test-reporter=tap \
    ${HT_TEST_NAME:+--test-name-pattern="$HT_TEST_NAME"} page.test.mjs webapp.test.mjs text_box.test.mjs lighthouse.test.mjs
