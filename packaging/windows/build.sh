#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows program, heads-tails-<version>-windows-x86_64.zip in build-windows/, on
# Debian alone: installs what it needs (scripts/deps.sh windows), builds Qt for MinGW-w64 from
# Debian's own qt6-base source into a cache (reused when present), builds the game and
# heads-tails-check against it and packs them with their DLLs, plugins, licences and read-me.
#
# packaging/windows/build.sh [--tests]: --tests builds the test suite's Windows half too, which
# tests/windows/run.sh runs under Wine. HT_WINDOWS_CACHE names the cache (by default
# ~/.cache/heads-tails/windows), HT_WINDOWS_BUILD the build folder (by default build-windows),
# HT_JOBS the build's parallel jobs (by default all cores).
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
here=$source_dir/packaging/windows
tests=OFF
case "${1:-}" in
    --tests) tests=ON ;;
    "") ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
scripts/deps.sh windows
jobs=${HT_JOBS:-$(nproc)}
cache=${HT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/heads-tails/windows}
build=${HT_WINDOWS_BUILD:-$source_dir/build-windows}
mkdir -p "$cache" "$build"

# Qt for MinGW is built from the source of the very Qt the host has, so that the host's moc,
# uic and rcc (QT_HOST_PATH) match it; only what the game and its tests use is configured. Debian's
# tarball drops the wintab headers that tablet events need.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_options=(
    -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_zstd=OFF -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n1)
compiler_package=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
# The key: the source version, the options, the compiler and the toolchain file.
key=$( { echo "$qt_version"; printf '%s\n' "${qt_options[@]}"; echo "$compiler $compiler_package"
         cat "$here/mingw-w64-x86_64.cmake"; } | sha256sum | cut -c1-16)
qt=$cache/qt-${qt_version//[^A-Za-z0-9.+-]/_}-$key

# One build of a cache at a time (the CI run and a developer's may share it).
exec 9>"$cache/lock"
flock 9
if [ ! -e "$qt/complete" ]; then
    echo "Building Qt $qt_version for MinGW-w64 into $qt (once per source, options and compiler)"
    started=$(date +%s)
    # An interrupted build goes on where it stopped, in the same work folder.
    [ "$(cat "$cache/work/source-version" 2>/dev/null)" = "$qt_version" ] || rm -rf "$cache/work"
    rm -rf "$qt"
    mkdir -p "$cache/work" "$cache/apt/sources.list.d" "$cache/apt/lists/partial"
    # A private apt configuration: the machine's own archives, as source archives, with lists of
    # their own, so the machine's apt setup and lists stay as they are.
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] &&
            sed 's/^Types:.*/Types: deb-src/' "$file" >"$cache/apt/sources.list.d/${file##*/}"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] &&
            sed -n 's/^deb \(.*\)/deb-src \1/p' "$file" >"$cache/apt/sources.list.d/${file##*/}.list"
    done
    # Root fetches into its own cache, which apt's sandbox user may not enter.
    apt_private=(-o APT::Sandbox::User=root -o Dir::Etc::sourcelist=/dev/null
                 -o Dir::Etc::sourceparts="$cache/apt/sources.list.d" -o Dir::State::Lists="$cache/apt/lists")
    if [ ! -e "$cache/work/source-version" ]; then
        # An archive of the machine's that serves no sources fails the update, not the download.
        apt-get "${apt_private[@]}" update -qq ||
            echo "Some of the machine's archives offer no sources; fetching qt6-base from the others" >&2
        (cd "$cache/work" && apt-get "${apt_private[@]}" source --download-only -qq "qt6-base=$qt_version" &&
             dpkg-source -x qt6-base_*.dsc qtbase >/dev/null)
        echo "$qt_version" >"$cache/work/source-version"
    fi
    cmake -S "$cache/work/qtbase" -B "$cache/work/build" "${qt_options[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" -DCMAKE_INSTALL_PREFIX="$qt" >"$cache/work/configure.log"
    TIMEFORMAT='%R s, CPU %U s user + %S s system'
    { time cmake --build "$cache/work/build" -j "$jobs" 2>&3; } 3>&2 2>"$cache/work/time"
    cmake --install "$cache/work/build" >/dev/null
    # What Qt's LGPL asks to ship beside the DLLs: the licences and Debian's record of the sources.
    mkdir -p "$qt/licenses"
    cp "$cache/work/qtbase/LICENSES/"* "$cache/work/qtbase/debian/copyright" "$qt/licenses/"
    echo "built in $(cat "$cache/work/time") with $jobs jobs, configured and installed in $(( $(date +%s) - started )) s in all" >"$qt/complete"
    rm -rf "$cache/work"
    echo "Qt for MinGW-w64: $(cat "$qt/complete")"
fi
# Qt's own texts come in a package of their own, the same for every system: the build's tests
# and the zip take them from Qt's prefix, as on Linux.
mkdir -p "$qt/translations"
cp -u /usr/share/qt6/translations/qtbase_*.qm "$qt/translations/"
flock -u 9

# texts-json for this machine: the cross build writes texts.json with it.
cmake -S . -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build/host" -j "$jobs" --target texts-json

game_options=()
if [ "$tests" = ON ]; then
    # GoogleTest for MinGW, from the source Debian's googletest ships for exactly this.
    cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" -DBUILD_GMOCK=OFF \
        -DCMAKE_INSTALL_PREFIX="$build/googletest/installed" >/dev/null
    cmake --build "$build/googletest" -j "$jobs"
    cmake --install "$build/googletest" >/dev/null
    game_options+=(-DGTest_DIR="$build/googletest/installed/lib/cmake/GTest"
                   -DCMAKE_CROSSCOMPILING_EMULATOR="$source_dir/tests/windows/wine.sh;--dlls;$qt/bin")
fi
# -O2, as the Linux builds: at -O3 GCC 12 warns falsely about std::string's operator+ (-Wrestrict).
"$qt/bin/qt-cmake" -S . -B "$build/game" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DHT_HOST_TEXTS_JSON="$build/host/texts/texts-json" -DBUILD_TESTING="$tests" \
    -DHT_WARNINGS_AS_ERRORS=ON "${game_options[@]}" >/dev/null
cmake --build "$build/game" -j "$jobs"

# The zip: the programs, stripped, with what they load. qt.conf makes the zip's folder Qt's prefix,
# so the plugins and Qt's own texts are found in its sub-folders.
zip_name=$(cat "$build/game/windows-zip-name")
staging=$build/staging/${zip_name%.zip}
rm -rf "$build/staging" "$build/$zip_name"
mkdir -p "$staging"/{plugins/platforms,plugins/styles,plugins/imageformats,translations,licenses}
# qt_standard_project_setup puts the programs at the top of the build on Windows.
cp "$build/game/heads-tails.exe" "$build/game/heads-tails-check.exe" "$staging/"
cp "$qt/bin/"{Qt6Core,Qt6Gui,Qt6Widgets}.dll "$staging/"
mingw_runtime=(/usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(find "${mingw_runtime[@]}" -maxdepth 1 -name "$dll" | head -n1)" "$staging/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$staging/plugins/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$staging/plugins/styles/"
cp "$qt/plugins/imageformats/qjpeg.dll" "$staging/plugins/imageformats/"
printf '[Paths]\r\nPrefix = .\r\n' >"$staging/qt.conf"
# Qt's own texts (a text box's menu) for each of the game's languages that Qt translates.
for tag in $(python3 -c 'import json, sys; print(*json.load(open(sys.argv[1]))["languages"])' \
                 "$build/game/texts/texts.json"); do
    [ ! -e "$qt/translations/qtbase_$tag.qm" ] || cp "$qt/translations/qtbase_$tag.qm" "$staging/translations/"
done
cp LICENSE "$staging/licenses/heads-tails-LICENSE.txt"
for file in "$qt/licenses/"*; do cp "$file" "$staging/licenses/qt-${file##*/}"; done
mv "$staging/licenses/qt-copyright" "$staging/licenses/qt-debian-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$staging/licenses/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$staging/licenses/mingw-w64-copyright.txt"
version=${zip_name#heads-tails-}
sed "s/@VERSION@/${version%-windows-x86_64.zip}/; s/@QT_VERSION@/$qt_version/" "$here/README.txt.in" |
    sed 's/$/\r/' >"$staging/README.txt"
printf '%s\n' "${qt_options[@]}" | sed 's/$/\r/' >"$staging/licenses/qt-build-options.txt"
find "$staging" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded

# Every DLL a shipped file imports is either shipped or Windows' own (not one of Qt's or MinGW's).
shipped=$(find "$staging" -name '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z')
for binary in $(find "$staging" -name '*.exe' -o -name '*.dll'); do
    for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
        grep -qx "$dll" <<<"$shipped" && continue
        if find "$qt/bin" "${mingw_runtime[@]}" -maxdepth 1 -iname "$dll" | grep -q .; then
            echo "${binary#$staging/} needs $dll, which the zip lacks" >&2
            exit 1
        fi
    done
done
(cd "$build/staging" && zip -qr -9 "$build/$zip_name" "${zip_name%.zip}")
echo "$build/$zip_name: $(du -k "$build/$zip_name" | cut -f1) kB"
