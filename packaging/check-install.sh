#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Test: `cmake --install` into an empty prefix puts every file a desktop needs where it looks for it.
# Usage: check-install.sh BUILD_DIR APP_ID VERSION ICON_SIZE...
set -euo pipefail
build=$1 app_id=$2 version=$3
shift 3
sizes=("$@")
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix"
echo "== installed files"
(cd "$prefix" && find . -type f | sort)

expect_file() { [ -f "$prefix/$1" ] || fail "not installed: $1"; }
expect_program() { [ -x "$prefix/bin/$1" ] || fail "not installed as a program: bin/$1"; }

desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
expect_file "$desktop"
expect_file "$metainfo"
expect_file share/man/man6/heads-tails.6
expect_file share/man/man1/heads-tails-check.1
expect_file share/doc/heads-tails/copyright
expect_program heads-tails
expect_program heads-tails-check

# Each icon must be the size its folder promises, or themes scale the wrong picture.
for size in "${sizes[@]}"; do
    icon=share/icons/hicolor/${size}x${size}/apps/$app_id.png
    expect_file "$icon"
    file -b "$prefix/$icon" | grep -q "^PNG image data, $size x $size," ||
        fail "$icon is $(file -b "$prefix/$icon")"
done

# What the launcher and the metainfo name must be what was installed.
exec_program=$(sed -n 's/^Exec=//p' "$prefix/$desktop" | cut -d' ' -f1)
expect_program "$exec_program"
icon_name=$(sed -n 's/^Icon=//p' "$prefix/$desktop")
ls "$prefix"/share/icons/hicolor/*/apps/"$icon_name".png >/dev/null 2>&1 || fail "no icon named $icon_name"
for binary in $(python3 -c 'import sys, xml.etree.ElementTree as E
print(" ".join(e.text.strip() for e in E.parse(sys.argv[1]).findall("./provides/binary")))' "$prefix/$metainfo"); do
    expect_program "$binary"
done

# groff's warnings show a malformed man page that would still render half-broken.
echo "== man --warnings heads-tails.6"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man6/heads-tails.6" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; fail "the man page draws warnings"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man6/heads-tails.6" | grep -q 'heads-tails-check(1)' ||
    fail "the man page does not render its SEE ALSO"

# One version everywhere: both man pages' headers and the checker's --version carry the project's.
for page in share/man/man6/heads-tails.6 share/man/man1/heads-tails-check.1; do
    header=$(grep -m1 '^\.TH ' "$prefix/$page")
    grep -qF "\"Heads-Tails $version\"" <<<"$header" || fail "$page has the header '$header', not version $version"
done
reported=$("$prefix/bin/heads-tails-check" --version)
[ "$reported" = "heads-tails-check (Heads-Tails) $version" ] || fail "heads-tails-check --version says '$reported'"
echo "PASS: installed into $prefix"
