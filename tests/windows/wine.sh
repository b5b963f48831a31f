#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Debian's wine64: wine.sh [--dlls FOLDER] PROGRAM.exe [ARGS...].
# CTest's emulator for the Windows build passes --dlls with Qt's folder, which puts it and
# MinGW's runtime on Wine's DLL path; the program from the zip runs without it, on what the zip
# holds. It needs a Wine prefix of the run's own (WINEPREFIX, which tests/windows/run.sh makes
# and removes), never the user's ~/.wine.
set -euo pipefail
[ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] ||
    { echo "wine.sh: WINEPREFIX must name a prefix of this run's own (tests/windows/run.sh makes one)" >&2; exit 2; }
path=
if [ "${1:-}" = --dlls ]; then
    # Wine's path is a Windows one; its drive Z: is the Unix root.
    windows_path() { printf 'Z:%s' "${1//\//\\}"; }
    path=$(windows_path "$2")
    for folder in /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib; do
        path+=";$(windows_path "$folder")"
    done
    shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--dlls FOLDER] PROGRAM.exe [ARGS...]" >&2; exit 2; }
# Quiet unless asked (WINEDEBUG=... for a failure's detail); no .NET or browser engine, which
# a fresh prefix would offer to download.
export WINEDEBUG=${WINEDEBUG:--all} WINEPATH=$path WINEDLLOVERRIDES="mscoree,mshtml="
exec /usr/lib/wine/wine64 "$@"
