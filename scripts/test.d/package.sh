#!/bin/sh
# The packaging checks: the AppStream metadata validates pedantically, and the Debian package,
# built afresh from the normal build, passes lintian with no error and no warning.
#
# It packages the normal build folder `build` that the first stage has just built and tested,
# so the package holds the very program the tests ran (and nothing is compiled twice); run
# alone, it configures and builds that folder the same way first. An argument names another
# build folder.
set -e
build=${1:-build}
. scripts/common.sh
id=io.github.korvel.skytally

# appstream, lintian and dpkg-dev (for dpkg-shlibdeps) are in the dependency list.
sh scripts/deps.sh

# appstreamcli COMMAND PATH: only notes may remain; any warning or error fails the stage, even
# one the tool itself would let pass.
validate() {
    echo "-- appstreamcli $1 --no-net --pedantic $2"
    report=$(appstreamcli "$1" --no-net --pedantic "$2" 2>&1) && ok=1 || ok=0
    echo "$report"
    if [ "$ok" = 0 ] || echo "$report" | grep -q '^ *[EW]:'; then
        echo "package: FAIL: the AppStream metadata has warnings or errors" >&2
        exit 1
    fi
}
validate validate "packaging/$id.metainfo.xml"

[ -f "$build/CMakeCache.txt" ] || configure default -B "$build"
cmake --build "$build" -j "$jobs"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null) || { echo "package: FAIL: cpack failed" >&2; exit 1; }
deb=$(ls "$build"/package/skytally_*.deb)
echo "-- $deb"
dpkg-deb --field "$deb"

# What lintian cannot know about this game: where the program is, and that the dependencies were
# computed (the SDL library's package would be missing from a hand-written list gone stale).
dpkg-deb --contents "$deb" | grep ' \./usr/games/skytally$' >/dev/null ||
    { echo "package: FAIL: the package has no /usr/games/skytally" >&2; exit 1; }
dpkg-deb --field "$deb" Depends | grep 'libsdl2-2\.0-0' >/dev/null ||
    { echo "package: FAIL: the package does not depend on the SDL library" >&2; exit 1; }

# The metadata as the package installs it, with the menu entry and icons it names.
tree=$build/package/tree
dpkg-deb --extract "$deb" "$tree"
validate validate-tree "$tree/usr"

echo "-- lintian"
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" || {
    echo "package: FAIL: lintian reports errors or warnings" >&2
    exit 1
}
echo "package: the metadata validates and the package is lintian-clean"
