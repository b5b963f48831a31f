# SPDX-License-Identifier: MIT
# Sourced, with the script's arguments, by the measurements that start the game under one
# virtual X server (centring.sh, click.sh, startup.sh): the one way they start X, by running the
# script again inside scripts/with-x.sh (Xvfb and openbox) as its --inside-x stage, with its
# options.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The script's own options, up to a "--"; the stage under X parses them again.
bench_options=()
for argument in "$@"; do
    [ "$argument" = -- ] && break
    bench_options+=("$argument")
done

# in_x ARGS...: runs the calling script under X as `SCRIPT OPTIONS -- --inside-x ARGS...`.
in_x() { "$root/scripts/with-x.sh" "$0" "${bench_options[@]}" -- --inside-x "$@"; }
