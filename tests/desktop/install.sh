#!/bin/sh
# install.sh BUILDDIR OUTDIR — the desktop install tree: `cmake --install` into a temporary
# prefix holds the game, a valid menu entry, the icons in their sizes and the manual page, and
# the Debian package declares a package for every library the game links.
set -u
build=${1:?usage: install.sh BUILDDIR OUTDIR}
out=${2:?usage: install.sh BUILDDIR OUTDIR}
prefix=$out/install
failed=0

fail() {
    echo "desktop install: FAIL: $*" >&2
    failed=1
}

rm -rf "$prefix"
mkdir -p "$prefix"
cmake --install "$build" --prefix "$prefix" >"$out/install.log" 2>&1 || {
    cat "$out/install.log" >&2
    echo "desktop install: FAIL: cmake --install failed" >&2
    exit 1
}

for f in bin/skytally share/applications/skytally.desktop share/man/man6/skytally.6 \
         share/doc/skytally/README.md; do
    [ -f "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/skytally" ] || fail "bin/skytally is not executable"

for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/skytally.png
    if [ ! -f "$icon" ]; then
        fail "missing the ${size}x${size} icon"
        continue
    fi
    got=$(identify -format '%wx%h %[channels]' "$icon" 2>/dev/null)
    case "$got" in
        "${size}x${size} srgba"*|"${size}x${size} rgba"*) ;;
        *) fail "the ${size}x${size} icon is '$got', not a ${size}x${size} picture with alpha" ;;
    esac
done

if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$prefix/share/applications/skytally.desktop" || fail "the .desktop entry is not valid"
else
    fail "desktop-file-validate is missing (make deps installs desktop-file-utils)"
fi
grep -q '^Exec=skytally$' "$prefix/share/applications/skytally.desktop" || fail "the entry does not start skytally"
grep -q '^Icon=skytally$' "$prefix/share/applications/skytally.desktop" || fail "the entry does not name the icon"

if command -v groff >/dev/null 2>&1; then
    warnings=$(groff -man -ww -z "$prefix/share/man/man6/skytally.6" 2>&1)
    [ -z "$warnings" ] || fail "the manual page has troff warnings: $warnings"
fi

# Every library the game links must come from a declared package.
depends=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_DEPENDS "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$depends" ] || fail "the package declares no dependencies"
for lib in $(objdump -p "$prefix/bin/skytally" | awk '$1 == "NEEDED" { print $2 }'); do
    case "$lib" in
        libSDL2-2.0.so.0) package=libsdl2-2.0-0 ;;
        libstdc++.so.6) package=libstdc++6 ;;
        libgcc_s.so.1) package=libgcc-s1 ;;
        libc.so.6|libm.so.6|libpthread.so.0|libdl.so.2) package=libc6 ;;
        *) package="" ;;
    esac
    if [ -z "$package" ]; then
        fail "the game links $lib, which no declared package is known to provide"
    else
        case ", $depends" in
            *", $package"*) ;;
            *) fail "the game links $lib but the package does not depend on $package" ;;
        esac
    fi
done

[ "$failed" = 0 ] || exit 1
echo "desktop install: the install tree and the package's dependencies are complete"
