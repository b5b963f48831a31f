#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Heads-Tails (installing what is missing): the game and heads-tails-check, then starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
# Everything that gets installed (and nothing else: without tests, the artwork tool and the
# measurements are left out), so that `cmake --install build` and cpack work from here.
cmake --build build
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
Heads-Tails is built, but there is no display to show its window on (DISPLAY is not set).
Run ./start.sh from a desktop session, or with a virtual X server:
  apt-get install xvfb && xvfb-run -a ./start.sh
MSG
    exit 2
fi
exec build/app/heads-tails
