#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Test: `cpack -G DEB` builds a heads-tails package with the right files and fields that lintian accepts.
# Usage: check-package.sh CPACK_CONFIG APP_ID VERSION
set -euo pipefail
config=$1 app_id=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$config" -G DEB -B "$out"
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $out"
deb=${debs[0]}

echo "== dpkg-deb --info"
dpkg-deb --info "$deb"
echo "== dpkg-deb --contents"
contents=$(dpkg-deb --contents "$deb")
echo "$contents"

paths=$(awk '{print $NF}' <<<"$contents")
for path in \
    ./usr/games/heads-tails \
    ./usr/bin/heads-tails-check \
    "./usr/share/applications/$app_id.desktop" \
    "./usr/share/metainfo/$app_id.metainfo.xml" \
    "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
    "./usr/share/icons/hicolor/256x256/apps/$app_id.png" \
    ./usr/share/man/man6/heads-tails.6.gz \
    ./usr/share/man/man1/heads-tails-check.1.gz \
    ./usr/share/doc/heads-tails/copyright \
    ./usr/share/doc/heads-tails/changelog.Debian.gz; do
    grep -qxF "$path" <<<"$paths" || fail "the package lacks $path"
done
# The package installs under /usr only, and every file belongs to root.
if grep -v '^\./usr/' <<<"$paths" | grep -v '^\./$'; then fail "files outside /usr"; fi
if awk '$2 != "root/root"' <<<"$contents" | grep .; then fail "files not owned by root"; fi

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = heads-tails ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
# Depends comes from dpkg-shlibdeps; without it the game would install without Qt.
grep -qE '(^|, )libqt6widgets6( |,|$)' <<<"$(field Depends)" || fail "Depends lacks libqt6widgets6: $(field Depends)"
grep -qE '(^|, )fonts-wine( |,|$)' <<<"$(field Recommends)" || fail "Recommends lacks fonts-wine: $(field Recommends)"
grep -qE '(^|, )qt6-wayland( |,|$)' <<<"$(field Recommends)" || fail "Recommends lacks qt6-wayland: $(field Recommends)"
grep -qE '(^|, )qt6-translations-l10n( |,|$)' <<<"$(field Recommends)" || fail "Recommends lacks qt6-translations-l10n: $(field Recommends)"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
if field Homepage 2>/dev/null | grep -E '\.(invalid|example|test)([/:]|$)'; then fail "the Homepage is a made-up address"; fi
# The licence travels with the package: the copyright file says MIT and quotes its terms.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/heads-tails/copyright)
grep -qx 'License: MIT' <<<"$copyright" || fail "the copyright file names no MIT licence"
grep -q 'Permission is hereby granted, free of charge' <<<"$copyright" || fail "the copyright file lacks the licence text"

echo "== lintian"
# Lintian warns when run as root; its verdict is the same.
set +e
report=$(lintian --display-info --show-overrides "$deb" 2>&1)
status=$?
set -e
echo "$report"
if grep -q '^E: ' <<<"$report"; then fail "lintian reports errors"; fi
# Built with dpkg-buildflags' hardening (packaging/hardening.cmake); these tags are only "info".
if grep -E '^[EWI]: .*hardening-' <<<"$report"; then fail "lintian finds the binaries not hardened"; fi
[ $status -eq 0 ] || fail "lintian exited with status $status"
echo "PASS: $deb"
