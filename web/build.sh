#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version into a folder of static files (default build-web/site): the rules of
# puzzle/ and web/bindings.cpp compiled to WebAssembly by Debian's em++, and the page written by
# web/make_site.py from the desktop's window descriptions, texts and pictures.
# Needs the packages of `scripts/deps.sh web`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath -m "${1:-$root/build-web/site}")
mkdir -p "$site"

# Debian's em++ runs its JavaScript optimiser with the machine's node, which finds the parser
# (node-acorn) only here.
export NODE_PATH=/usr/share/nodejs
# Debian ships the system libraries prebuilt in a cache only root may write; a frozen cache makes
# a missing one an error instead of a build attempt that fails for want of permission.
export EM_FROZEN_CACHE=1

sources=("$root"/puzzle/board.cpp "$root"/puzzle/record.cpp "$root"/puzzle/game.cpp
         "$root"/web/bindings.cpp)
if [ ! -e "$site/game.wasm" ] ||
   [ -n "$(find "$root/puzzle" "$root/web/bindings.cpp" "$0" -newer "$site/game.wasm" -print -quit)" ]
then
    echo "Compiling the rules to WebAssembly"
    em++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -I"$root/puzzle/include" "${sources[@]}" \
        --bind -sMODULARIZE=1 -sEXPORT_ES6=1 -sENVIRONMENT=web -sEXPORT_NAME=createGame \
        -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0 -o "$site/game.js"
fi
# Debian's Python, which has the packages above, whatever python3 comes first on PATH.
/usr/bin/python3 "$root/web/make_site.py" "$root" "$site"
