# SPDX-License-Identifier: MIT
# Sourced, with the script's arguments, by the measurements that start the game under one
# virtual X server (centring.sh, click.sh, startup.sh): the one way they read their options and
# start X, by running the script again inside scripts/with-x.sh (Xvfb and openbox) as its
# --inside-x stage, with its options.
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

# read_options LETTER=VARIABLE... -- "$@": reads the script's options (getopts), each LETTER's value
# into VARIABLE, and leaves OPTIND at the first argument after them; -h or any other option prints
# the script's usage line (its "# usage:" comment) and exits with status 2.
read_options() {
    local -A into=()
    local letters= opt
    while [ "$1" != -- ]; do
        into[${1%%=*}]=${1#*=}
        letters+="${1%%=*}:"
        shift
    done
    shift
    OPTIND=1
    while getopts "${letters}h" opt; do
        if [ -z "${into[$opt]:-}" ]; then
            sed -n 's/^# usage: /usage: /p' "$0" >&2
            exit 2
        fi
        printf -v "${into[$opt]}" '%s' "$OPTARG"
    done
}
