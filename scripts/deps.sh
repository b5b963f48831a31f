#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that are missing for a purpose: `deps.sh run` (build and play),
# `deps.sh test` (also everything the test suite needs), `deps.sh bench` (what the measurements
# in bench/ need), `deps.sh web` (build the browser version) or `deps.sh windows` (cross-build
# the Windows program, packaging/windows/). Installs nothing that is present.
set -euo pipefail

run_packages=(
    cmake ninja-build g++                 # the build
    qt6-base-dev qt6-base-dev-tools       # Qt 6 Widgets, moc, uic, rcc
    libxcb1-dev                           # to read the frame an X window manager reports
    fonts-dejavu-core                     # the fonts the artwork tool draws its lettering with
    fonts-wine                            # a free Tahoma with the original metrics
    qt6-translations-l10n                 # Qt's own texts (a text box's context menu) in Turkish
    dpkg-dev file                         # `cpack -G DEB` from the build folder (dpkg-shlibdeps)
)
test_packages=(
    xvfb xauth openbox x11-utils          # a real X server and window manager for window tests
    xdotool wmctrl                        # clicks and closes windows the way a person and a window manager do
    clang-format                          # the C++ formatting check
    dbus-daemon dbus-bin at-spi2-core     # a D-Bus session with the accessibility bus, for screen-reader events
    libgtest-dev                          # the checker's unit tests
    clang libclang-rt-14-dev              # libFuzzer for the checker's fuzz test
    desktop-file-utils appstream lintian  # validate the launcher entry, metainfo and package
    man-db                                # check the man pages
    libbenchmark-dev                      # the click benchmark in bench/ (built, not run, by the tests)
    libxdamage-dev libxtst-dev            # the X timing tools in bench/ (built, not run, by the tests)
    weston qt6-wayland                    # the game as a native Wayland client under headless weston
    qt6-base-private-dev                  # the Wayland probe sends close requests the way the platform does
    python3-pyatspi                       # reads the accessibility bus as a screen reader does
    orca speech-dispatcher                # the screen reader itself, heard through its log (dummy voice)
    fonts-wqy-microhei                    # Chinese and Japanese glyphs, for the text boxes' line-breaking test
)

web_packages=(
    emscripten node-acorn                 # em++ and the JavaScript parser its optimiser loads
    python3-pil                           # converts the artwork to PNG
    fonttools python3-brotli fonts-wine   # subsets the free Tahoma to a small WOFF2
)
web_test_packages=(
    chromium                              # the three browser engines the web tests drive: Chromium
    firefox-esr                           # and Gecko through npm's puppeteer-core (Orca also reads the page in Firefox),
    webkit2gtk-driver libwebkit2gtk-4.1-0 # WebKitGTK's MiniBrowser through WebKitWebDriver (under Xvfb)
)
# The web tests install their driver with npm, which some Node builds bring along; Debian's is a
# package of its own.
command -v npm >/dev/null 2>&1 || web_test_packages+=(npm)

# The Windows program is cross-built with Debian's MinGW-w64 against a Qt built here from
# Debian's own qt6-base source (packaging/windows/build.sh), and tested under Wine.
windows_packages=(
    g++-mingw-w64-x86-64-posix            # the cross compiler, with the threads Qt needs
    binutils-mingw-w64-x86-64             # its linker, strip and windres (the .exe's resources)
    dpkg-dev                              # dpkg-source, to unpack Qt's source package
    xz-utils zip                          # unpacking Qt's source, packing the program
    python3                               # packs the icon's sizes into one .ico
)
windows_test_packages=(
    wine64 unzip                          # runs the Windows build's tests and the program from the zip
    xclip python3-pil                     # the answer line read through the clipboard, screenshots
    python3-pefile                        # reads the .exe files: subsystem, icon, version, DPI awareness
)

bench_packages=(
    xvfb xauth openbox x11-utils          # the X server the measurements run under
    libx11-dev libxdamage-dev             # to build the timing tools window-timer and click-timer
    libxtst-dev                           # click-timer's clicks through XTEST
    libgtest-dev                          # configuring a build with the tests, whose facts click-timer reads
    sgt-puzzles                           # sgt-flip, the peer it is compared with
    libbenchmark-dev                      # the click benchmark (bench-click)
    valgrind                              # counting a click's instructions (docs/performance.md)
)

case "${1:-}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
                  "${web_test_packages[@]}" "${windows_packages[@]}"
                  "${windows_test_packages[@]}") ;;
    windows) wanted=("${run_packages[@]}" "${windows_packages[@]}") ;;
    web) wanted=("${web_packages[@]}") ;;
    bench) wanted=("${run_packages[@]}" "${bench_packages[@]}") ;;
    *) echo "usage: $0 run|test|bench|web|windows" >&2; exit 2 ;;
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
# Another apt run (a parallel build, an unattended upgrade) may hold the lock: wait for it.
apt_wait=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${apt_wait[@]}" update -qq
"${as_root[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
