#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the C++ formatting, builds everything with warnings as errors and runs every test, runs
# the answer-line fuzzer (built by clang), then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the suite once more (installing whatever is missing first).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=$(nproc)

scripts/check-format.sh

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHT_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

echo "== The answer-line fuzzer, built by clang with libFuzzer and its sanitizers =="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHT_WARNINGS_AS_ERRORS=ON -DHT_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target answer-fuzzer
ctest --test-dir build-fuzz --output-on-failure -L fuzz --no-tests=error

echo "== The same suite under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHT_WARNINGS_AS_ERRORS=ON \
    -DHT_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
# The package is the same files as above, and the browser version is compiled by em++, not by
# these flags.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^packaging|^web'
