#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the C++ formatting, builds everything with warnings as errors and runs every test, runs
# the answer-line fuzzer (built by clang), builds the Windows program and runs its tests and the
# program itself under Wine, then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the suite once more (installing whatever is missing first).
# Every stage runs even when an earlier one fails; the failed stages are listed at the end, and
# the exit status is non-zero if any failed. This is what CI runs.
#
# ./test.sh --quick: the developers' loop (CONTRIBUTING.md): the formatting, one build, and the
# tests that need no X server, accessibility bus, compositor or browser (offscreen widgets, the
# rules, the checker, the artwork, the packaging).
set -uo pipefail
cd "$(dirname "$0")"
quick=
case "${1:-}" in
    --quick) quick=1 ;;
    "") ;;
    *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
scripts/deps.sh test || exit
jobs=$(nproc)
failed=()

# Runs one stage: its name, its commands (run by bash, stopping at the first that fails), and
# the build folder whose failed tests to name.
stage() {
    rm -f "$3/Testing/Temporary/LastTestsFailed.log"
    echo "== $1 =="
    if ! bash -c "set -euo pipefail; $2"; then
        echo "== FAILED: $1 ==" >&2
        local tests=
        [ -s "$3/Testing/Temporary/LastTestsFailed.log" ] &&
            tests=" (tests: $(cut -d: -f2- "$3/Testing/Temporary/LastTestsFailed.log" | paste -sd ' '))"
        failed+=("$1$tests")
    fi
}

stage "C++ formatting" "scripts/check-format.sh" .

configure_test_build="cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-test -j $jobs"

if [ -n "$quick" ]; then
stage "The suite without X, accessibility bus, compositor or browser" "$configure_test_build
ctest --test-dir build-test --output-on-failure -j $jobs --no-tests=error -LE 'x11|web|wayland'" build-test
else
stage "The suite" "$configure_test_build
ctest --test-dir build-test --output-on-failure -j $jobs --no-tests=error" build-test

# HT_FUZZ_SECONDS is read from the environment on each run (default 20), not kept in the cache.
stage "The answer-line fuzzer, built by clang with libFuzzer and its sanitizers" "
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHT_WARNINGS_AS_ERRORS=ON -DHT_FUZZ=ON >/dev/null
cmake --build build-fuzz -j $jobs --target answer-fuzzer
ctest --test-dir build-fuzz --output-on-failure -L fuzz --no-tests=error" build-fuzz

# Qt for MinGW is built once from Debian's source into a cache outside the tree
# (~/.cache/heads-tails/windows); with it, this stage builds only the game and its tests.
stage "The Windows program: cross-built with MinGW-w64, tested under Wine" \
    "tests/windows/run.sh" build-windows/game

# The package is the same files as the suite's, and the browser version is compiled by em++, not
# by these flags.
stage "The same suite under AddressSanitizer and UndefinedBehaviorSanitizer" "
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHT_WARNINGS_AS_ERRORS=ON \
    -DHT_SANITIZE=ON >/dev/null
cmake --build build-asan -j $jobs
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j $jobs -E '^packaging|^web' --no-tests=error" build-asan
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "== ${#failed[@]} stage(s) failed:" >&2
    printf '  %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "== every stage passed"
