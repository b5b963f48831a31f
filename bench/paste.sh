#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pastes into the answer line and an instructions box, TMemo against a plain QPlainTextEdit
# that wraps anywhere, each case in a process of its own; prints a Markdown table. Usage:
# bench/paste.sh BUILD_DIR [BYTES...] (default 75000 1000000 20000000).
set -euo pipefail
bench="$1/bench/bench-paste"
shift
sizes=("${@:-75000 1000000 20000000}")
[ $# -eq 0 ] && sizes=(75000 1000000 20000000)
export QT_QPA_PLATFORM=offscreen
echo "| box | text | bytes | into | paste ms (TMemo / plain) | key ms (TMemo / plain) | MB after (TMemo / plain) |"
echo "| --- | --- | ---: | --- | ---: | ---: | ---: |"
for box in answer instructions; do
    for kind in prose run numbers; do
        for size in "${sizes[@]}"; do
            for into in empty text; do
                read -r mp mk mm < <("$bench" tmemo "$box" "$kind" "$size" "$into")
                read -r pp pk pm < <("$bench" plain "$box" "$kind" "$size" "$into")
                echo "| $box | $kind | $size | $into | $mp / $pp | $mk / $pk | $mm / $pm |"
            done
        done
    done
done
