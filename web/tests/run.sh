#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version into SITE_DIR and plays it in Debian's headless Chromium (the tests
# in page.test.mjs). Installs the test's npm packages from package-lock.json when they changed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(realpath -m "${1:?usage: run.sh SITE_DIR}")
"$here/../build.sh" "$site"
cd "$here"
if [ ! -e node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]
then
    npm ci --no-audit --no-fund --loglevel=error
fi
HT_SITE="$site" exec node --test --test-concurrency=1 --test-reporter=tap \
    ${HT_TEST_NAME:+--test-name-pattern="$HT_TEST_NAME"} page.test.mjs lighthouse.test.mjs
