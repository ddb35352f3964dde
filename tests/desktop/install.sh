#!/bin/sh
# install.sh BUILDDIR OUTDIR — the desktop install trees. A plain `cmake --install` into a
# temporary prefix holds the game, the menu entry, the AppStream metadata and the icons under the
# application id, the manual page and the player's manual; the Debian package's own part holds
# the game under games/, the copyright file carrying LICENSE and the changelog. The menu entry,
# metadata, icons, manual page, `--help` and the version numbers must all agree.
set -u
build=${1:?usage: install.sh BUILDDIR OUTDIR}
out=${2:?usage: install.sh BUILDDIR OUTDIR}
source=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$out/install
debian=$out/install-debian
id=io.github.korvel.skytally
failed=0

fail() {
    echo "desktop install: FAIL: $*" >&2
    failed=1
}

need() {
    command -v "$1" >/dev/null 2>&1 || { echo "desktop install: FAIL: $1 is missing (make deps installs $2)" >&2; exit 1; }
}
need desktop-file-validate desktop-file-utils
need identify imagemagick
need rsvg-convert librsvg2-bin
need groff groff-base

install_into() {  # DIR [cmake --install options]
    dir=$1
    shift
    rm -rf "$dir"
    mkdir -p "$dir"
    cmake --install "$build" --prefix "$dir" "$@" >"$dir.log" 2>&1 || {
        cat "$dir.log" >&2
        echo "desktop install: FAIL: cmake --install $* failed" >&2
        exit 1
    }
}

install_into "$prefix"
install_into "$debian" --component debian

# The plain install: the program in bin/, and nothing meant only for the Debian package.
for f in bin/skytally share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/man/man6/skytally.6.gz \
         share/doc/skytally/manual.md share/doc/skytally/LICENSE; do
    [ -f "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/skytally" ] || fail "bin/skytally is not executable"
for f in games share/doc/skytally/copyright share/doc/skytally/changelog.gz share/doc/skytally/README.md; do
    [ -e "$prefix/$f" ] && fail "the plain install holds $f"
done
# Every picture the manual shows lies beside it.
for picture in $(sed -n 's/.*<img src="\([^"]*\)".*/\1/p' "$source/docs/manual.md"); do
    [ -f "$prefix/share/doc/skytally/$picture" ] || fail "the manual shows $picture, which is not installed beside it"
done

# The Debian part: the program in games/, the copyright file and the changelog.
for f in games/skytally share/doc/skytally/copyright share/doc/skytally/changelog.gz; do
    [ -f "$debian/$f" ] || fail "the debian component is missing $f"
done
[ -e "$debian/bin" ] && fail "the debian component installs bin/"
copyright=$debian/share/doc/skytally/copyright
if [ -f "$copyright" ]; then
    head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
        fail "the copyright file is not in the machine-readable format"
    # Its licence text (the last License paragraph), unfolded, is LICENSE's word for word.
    awk '/^License: Expat$/ { text = ""; on = 1; next } on { text = text $0 "\n" } END { printf "%s", text }' \
        "$copyright" | sed 's/^ //; s/^\.$//' >"$out/license-from-copyright"
    sed '1,/^Copyright (c)/d' "$source/LICENSE" | sed '1{/^$/d}' >"$out/license-body"
    cmp -s "$out/license-from-copyright" "$out/license-body" || fail "the copyright file's licence text differs from LICENSE"
    holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
    grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
fi

for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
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
# The scalable icon is the same drawing: rendered at 256 it matches the 256 pixel icon up to
# anti-aliasing (a missing or misplaced shape costs several percent).
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
if [ -f "$svg" ]; then
    if rsvg-convert -w 256 -h 256 -o "$out/scalable-256.png" "$svg" 2>"$out/rsvg.log"; then
        rmse=$(compare -metric RMSE "$out/scalable-256.png" \
            "$prefix/share/icons/hicolor/256x256/apps/$id.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
        awk -v e="$rmse" 'BEGIN { exit !(e + 0 < 0.02) }' ||
            fail "the scalable icon differs from the 256 pixel one (RMSE $rmse)"
    else
        fail "the scalable icon does not render: $(cat "$out/rsvg.log")"
    fi
fi

# The menu entry, the metadata and the icons name each other by the id.
entry=$prefix/share/applications/$id.desktop
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "the .desktop entry is not valid"
    grep -q '^Exec=skytally$' "$entry" || fail "the entry does not start skytally"
    grep -qx "Icon=$id" "$entry" || fail "the entry does not name the icon $id"
fi
metainfo=$prefix/share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
    grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $id.desktop"
    grep -q '<binary>skytally</binary>' "$metainfo" || fail "the metadata does not provide the skytally binary"
    grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metadata does not carry the MIT licence"
fi

# The manual page: no troff warnings, and exactly the long options that --help lists.
page=$prefix/share/man/man6/skytally.6.gz
if [ -f "$page" ]; then
    warnings=$(gzip -dc "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "the manual page has troff warnings: $warnings"
    options() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }  # the long options
    gzip -dc "$page" | sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' | sed 's/\\-/-/g' | options >"$out/options-man"
    "$prefix/bin/skytally" --help | sed -n '/^ *-/p' | options >"$out/options-help"
    [ -s "$out/options-help" ] || fail "skytally --help lists no options"
    diff "$out/options-help" "$out/options-man" >"$out/options.diff" ||
        fail "the manual page's options differ from --help (< --help, > manual page): $(cat "$out/options.diff")"
fi

# One version everywhere: the project's, the newest release in the metadata, the newest
# changelog entry, the manual page's header and `--version`.
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"
check_version() {  # WHAT FOUND
    [ "$2" = "$version" ] || fail "$1 says version '$2', the project $version"
}
check_version "the metadata's newest release" \
    "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$source/packaging/$id.metainfo.xml" | head -n 1)"
check_version "the changelog" "$(sed -n '1s/^skytally (\([^)]*\)).*/\1/p' "$source/packaging/debian/changelog")"
check_version "the manual page" "$(sed -n 's/^\.TH .*"Skytally \([^"]*\)".*/\1/p' "$source/packaging/skytally.6")"
"$prefix/bin/skytally" --version | grep -qF "$version" || fail "skytally --version does not say $version"

[ "$failed" = 0 ] || exit 1
echo "desktop install: both install trees are complete and agree with each other"
