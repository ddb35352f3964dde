#!/bin/sh
# windows.sh — cross-builds the Windows game (skytally.exe, its tests) and skytally-windows.zip
# into build-windows/ with the mingw-w64 compilers.
#
#   build-windows/host/      assetgen for this machine: the assets are made at build time here
#   build-windows/deps/      SDL2 (from Debian's source package) and GoogleTest, built once for
#                            Windows and kept: a later run rebuilds neither
#   build-windows/           the game, its tests and the zip
#
# For a release (scripts/release.sh): SKY_WINDOWS_GAME_ONLY=1 builds the game and its zip only
# (no GoogleTest, no tests), SKY_HOST_ASSETGEN names an assetgen already built for this machine,
# SKY_BUILD_ROOT is the folder the build maps away (CMakeLists.txt); SDL2 is then built with its
# own folder mapped away too, so the game's bytes do not depend on where the build ran.
#
# SDL2 comes from Debian's libsdl2 source package. `apt-get source` needs a deb-src entry; when
# there is none, a copy of this machine's Debian entry with the type deb-src is added (root only),
# so the source comes from the same place and suite as the installed packages.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
out=${SKY_WINDOWS_BUILD:-build-windows}
case "$out" in /*) ;; *) out="$root/$out" ;; esac
. scripts/common.sh
deps=$out/deps
prefix=$deps/prefix
toolchain=$root/cmake/mingw64.toolchain.cmake

die() {
    echo "windows.sh: $*" >&2
    exit 1
}

command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 ||
    die "the mingw-w64 compiler is missing; install it with: sudo apt-get install -y g++-mingw-w64-x86-64-posix"

# ---------------------------------------------------------------- SDL2 source

# True when apt knows a source package for libsdl2.
have_sources() {
    apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'
}

# Adds deb-src twins of the machine's Debian entries (deb822 .sources files and one-line
# sources.list entries), then reloads the lists.
add_deb_src() {
    [ "$(id -u)" = 0 ] || die "apt has no deb-src entry for libsdl2's source; as root this script adds one"
    list=/etc/apt/sources.list.d/skytally-deb-src
    : >"$list.sources.new"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$list.sources" ] || continue
        # Each stanza whose Types has "deb" is copied with Types: deb-src.
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
             }' "$f" >>"$list.sources.new"
    done
    [ -s "$list.sources.new" ] && mv "$list.sources.new" "$list.sources" || rm -f "$list.sources.new"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && [ "$f" != "$list.list" ] || continue
        sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$f"
    done >"$list.list.new"
    [ -s "$list.list.new" ] && mv "$list.list.new" "$list.list" || rm -f "$list.list.new"
    [ -f "$list.sources" ] || [ -f "$list.list" ] || die "no Debian apt entry to derive a deb-src entry from"
    echo "windows.sh: added a deb-src entry ($list.*), updating apt's lists" >&2
    apt-get update >/dev/null
}

# The unpacked source folder of libsdl2, fetched once into $deps/src.
sdl_source() {
    dir=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' 2>/dev/null | head -n 1)
    if [ -z "$dir" ]; then
        have_sources || add_deb_src
        have_sources || die "apt still finds no source package for libsdl2"
        command -v dpkg-source >/dev/null 2>&1 ||
            die "dpkg-source is missing; install it with: sudo apt-get install -y dpkg-dev"
        rm -rf "$deps/src"
        mkdir -p "$deps/src"
        (cd "$deps/src" && apt-get source -q libsdl2 >"$deps/src/apt-source.log" 2>&1) ||
            { cat "$deps/src/apt-source.log" >&2; die "apt-get source libsdl2 failed"; }
        dir=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
        [ -n "$dir" ] || die "apt-get source libsdl2 left no source folder"
    fi
    echo "$dir"
}

# ---------------------------------------------------------------- libraries for Windows

# Only the parts the game uses: video, events, timers, threads, audio, the renderer (software
# and Direct3D), the file-system paths and game controllers (DirectInput, XInput and
# HID pads, and the virtual joystick the tests drive, which needs HIDAPI). No haptic, sensor,
# power or OpenGL.
sdl_options="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
-DSDL_JOYSTICK=ON -DSDL_HIDAPI=ON -DSDL_VIRTUAL_JOYSTICK=ON -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
-DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF
-DSDL_RENDER_D3D=ON -DSDL_DIRECTX=ON -DSDL_XINPUT=ON -DSDL_WASAPI=ON -DSDL_DISKAUDIO=ON
-DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=ON -DSDL_OFFSCREEN=OFF -DSDL_CCACHE=OFF"
gtest_options="-DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF"

# build_dependency NAME SOURCE OPTIONS: configures, builds and installs one library into
# $prefix, unless the same source and options are installed already.
build_dependency() {
    name=$1
    src=$2
    options=$3
    stamp="$prefix/.$name.stamp"
    want="$src $options"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
        return 0
    fi
    echo "== $name for Windows (once; kept in $prefix)"
    rm -rf "$deps/$name-build"
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$deps/$name-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" $options >"$deps/$name.log" 2>&1 ||
        { tail -30 "$deps/$name.log" >&2; die "configuring $name failed"; }
    cmake --build "$deps/$name-build" -j "$jobs" >>"$deps/$name.log" 2>&1 ||
        { tail -30 "$deps/$name.log" >&2; die "building $name failed"; }
    cmake --install "$deps/$name-build" >>"$deps/$name.log" 2>&1 ||
        { tail -30 "$deps/$name.log" >&2; die "installing $name failed"; }
    rm -rf "$deps/$name-build"
    echo "$want" >"$stamp"
}

mkdir -p "$deps" "$prefix"
game_only=${SKY_WINDOWS_GAME_ONLY:-}
# A release's SDL2 leaves its build folder out of the library (its asserts name their files).
[ -n "$game_only" ] && sdl_options="$sdl_options -DCMAKE_C_FLAGS=-ffile-prefix-map=$deps=deps"
sdl_src=$(sdl_source) || exit 1
build_dependency sdl2 "$sdl_src" "$sdl_options"
if [ -z "$game_only" ]; then
    [ -d /usr/src/googletest ] ||
        die "GoogleTest's source is missing; install it with: sudo apt-get install -y googletest"
    build_dependency gtest /usr/src/googletest "$gtest_options"
fi

# ---------------------------------------------------------------- the game

assetgen=${SKY_HOST_ASSETGEN:-}
if [ -z "$assetgen" ]; then
    echo "== assetgen for this machine ($out/host)"
    configure windows-host -B "$out/host"
    cmake --build "$out/host" --target assetgen -j "$jobs"
    assetgen=$out/host/tools/assetgen
fi
[ -x "$assetgen" ] || die "assetgen was not built at $assetgen"

# The windows preset: -O2 as in the Linux build (GCC 12's -O3 warns falsely, stringop-overflow,
# in the standard library), the tests' lists read when ctest runs them under Wine.
echo "== the game for Windows ($out)"
if [ -n "$game_only" ]; then
    configure windows -B "$out" -DSKY_WINDOWS_PREFIX="$prefix" -DSKY_ASSETGEN="$assetgen" \
        -DSKY_TESTS=OFF -DSKY_BUILD_ROOT="${SKY_BUILD_ROOT:-}"
    cmake --build "$out" --target skytally-zip -j "$jobs"
else
    configure windows -B "$out" -DSKY_WINDOWS_PREFIX="$prefix" -DSKY_ASSETGEN="$assetgen" \
        -DSKY_TESTS=ON -DSKY_BUILD_ROOT=
    # The tests' lists are read when ctest runs them (under Wine), not at build time: building
    # needs no Wine.
    cmake --build "$out" -j "$jobs"
fi
echo "== $out/app/skytally.exe: $(wc -c <"$out/app/skytally.exe") bytes; $out/skytally-windows.zip"
