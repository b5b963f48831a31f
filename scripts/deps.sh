#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing for a purpose: `deps.sh run` (build and play)
# or `deps.sh test` (also everything the test suite needs). Installs nothing that is present.
set -euo pipefail

run_packages=(
    cmake ninja-build g++                 # the build
    qt6-base-dev qt6-base-dev-tools       # Qt 6 Widgets, moc, uic, rcc
    fonts-dejavu-core                     # the fonts the artwork tool draws its lettering with
    fonts-wine                            # a free Tahoma with the original metrics
)
test_packages=(
    xvfb xauth openbox x11-utils          # a real X server and window manager for window tests
    xdotool wmctrl                        # clicks and closes windows the way a person and a window manager do
    libgtest-dev                          # the checker's unit tests
    clang libclang-rt-14-dev              # libFuzzer for the checker's fuzz test
    desktop-file-utils appstream lintian  # validate the launcher entry, metainfo and package
    dpkg-dev file man-db                  # build the package (shlibdeps) and check its man page
    libbenchmark-dev                      # the click benchmark in bench/ (built, not run, by the tests)
)

case "${1:-}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
