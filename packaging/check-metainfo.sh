#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Test: the generated AppStream metainfo passes appstreamcli validate and names the right launcher and release.
# Usage: check-metainfo.sh METAINFO_FILE APP_ID VERSION
set -euo pipefail
metainfo=$1 app_id=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== appstreamcli validate --no-net --pedantic --strict $metainfo"
# --strict fails on warnings and info too; --pedantic only shows the finest hints in the log.
appstreamcli validate --no-net --pedantic --strict --explain "$metainfo" || fail "appstreamcli rejected the metainfo"

if grep -n '@[A-Za-z_]*@' "$metainfo"; then fail "unsubstituted template variables"; fi
# Software centres show every URL as a link: none may point to a reserved, made-up domain.
if grep -nE '[a-z0-9]\.(invalid|example|test|localhost)([/:<"]|$)' "$metainfo"; then fail "a made-up address"; fi

# Software centres join the metainfo to the launcher entry and the icon through these names.
xpath() { python3 -c 'import sys, xml.etree.ElementTree as E
print("\n".join((e.text or "").strip() for e in E.parse(sys.argv[1]).findall(sys.argv[2])))' "$metainfo" "$1"; }
[ "$(xpath ./id)" = "$app_id" ] || fail "id is '$(xpath ./id)', not $app_id"
[ "$(xpath "./launchable[@type='desktop-id']")" = "$app_id.desktop" ] || fail "launchable is not $app_id.desktop"
python3 - "$metainfo" "$version" <<'PY' || fail "release entry does not match the project version"
# The newest release listed must be the version being built.
import sys, xml.etree.ElementTree as E
releases = E.parse(sys.argv[1]).findall("./releases/release")
assert releases and releases[0].get("version") == sys.argv[2], [r.get("version") for r in releases]
PY
for lang in '' tr; do
    for tag in name summary; do
        found=$(python3 -c 'import sys, xml.etree.ElementTree as E
L="{http://www.w3.org/XML/1998/namespace}lang"
print(sum(1 for e in E.parse(sys.argv[1]).findall("./"+sys.argv[2]) if (e.get(L) or "") == sys.argv[3] and (e.text or "").strip()))' "$metainfo" "$tag" "$lang")
        [ "$found" = 1 ] || fail "expected one <$tag> for language '${lang:-default}', found $found"
    done
done
echo "PASS: $metainfo"
