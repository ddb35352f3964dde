#!/bin/sh
# release.sh — `make release`: every file of a version, built from the committed tree, into dist/:
#
#   skytally-VERSION.tar.xz               the source (git archive of HEAD, nothing generated)
#   skytally_VERSION_amd64.deb            the desktop game, from a clean Release build
#   skytally-VERSION-windows-x64.zip      the Windows game (scripts/windows.sh)
#   skytally-VERSION-web.zip              the page as published (scripts/web.sh), at the zip's root
#   SHA256SUMS                            the checksums of the four
#
# Everything is built from the source archive itself, unpacked into a fresh folder (SKY_RELEASE_WORK,
# default build-dist/), so a release holds exactly what was committed. The files are the same bytes
# on any machine of the same Debian release: the one time they hold is the commit's
# (SOURCE_DATE_EPOCH), the build folder is mapped away from compiled code (SKY_BUILD_ROOT),
# archive members are sorted with fixed times, owners and modes, and nothing else reads the
# clock, the host, the user, the locale or the umask. scripts/release-check.sh proves it.
#
# It refuses a tree with uncommitted changes, and a version that NEWS.md, the Debian changelog
# and the AppStream metadata do not all describe (tests/release/notes.sh). DIST names another
# output folder.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/common.sh
started=$(date +%s)

die() {
    echo "release: $*" >&2
    exit 1
}

dirty=$(git status --porcelain --untracked-files=normal)
[ -z "$dirty" ] || die "the tree has uncommitted changes; commit or stash them first:
$dirty"
version=$(project_version)
[ -n "$version" ] || die "no version in CMakeLists.txt's project()"
sh tests/release/notes.sh "$root" "$version" >/dev/null ||
    die "version $version has no complete entry in NEWS.md, packaging/debian/changelog and the metadata (above)"

# zip, xz and the cross compilers: what this machine may still lack.
sh scripts/deps.sh
sh scripts/deps.sh zip xz-utils emscripten g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
commit=$(git rev-parse HEAD)
dist=${DIST:-dist}
case "$dist" in /*) ;; *) dist="$root/$dist" ;; esac
work=${SKY_RELEASE_WORK:-$root/build-dist}
case "$work" in /*) ;; *) work="$root/$work" ;; esac
name=skytally-$version
rm -rf "$work" "$dist"
mkdir -p "$work" "$dist"
# The folder as the compiler sees it (no "..", no symbolic links), for the prefix map to match.
work=$(cd "$work" && pwd -P)
src=$work/$name
# A compiler cache is left out: the release is built as a fresh machine would.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
# The unpacked tree is not a git checkout, even inside this one (web.sh hashes the files then).
export GIT_CEILING_DIRECTORIES="$work"
echo "== release $version of $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH) in $work"

# pack_zip DIR OUT: every file under DIR, by name in byte order, as a zip with the commit's time
# (in UTC: zip stores local times), fixed modes and no owners or extra fields.
pack_zip() {
    (
        cd "$1"
        find . -type d -exec chmod 755 {} +
        find . -type f -exec chmod 644 {} +
        find . -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
        find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -X -D -9 -q "$2" -@
    )
}

echo "== $name.tar.xz: the source"
git -c tar.umask=0022 -c core.autocrlf=false archive --format=tar --prefix="$name/" HEAD |
    xz -6 -T1 -c >"$dist/$name.tar.xz"
tar -xJf "$dist/$name.tar.xz" -C "$work"
export SKY_BUILD_ROOT="$src"

echo "== ${name}_amd64.deb: the desktop game, Release"
(
    cd "$src"
    configure release -B build-release -DSKY_TESTS=OFF -DSKY_BENCH=OFF -DSKY_BUILD_ROOT="$src"
    cmake --build build-release --target skytally sky_install_files pagevalues -j "$jobs"
    # CPack gives the .deb's own members the modes the umask leaves.
    umask 022
    cd build-release && cpack -G DEB >/dev/null
)
cp "$src/build-release/package/skytally_${version}_amd64.deb" "$dist/"
assetgen=$src/build-release/tools/assetgen

echo "== $name-windows-x64.zip: the Windows game"
SKY_WINDOWS_GAME_ONLY=1 SKY_HOST_ASSETGEN="$assetgen" JOBS=$jobs sh "$src/scripts/windows.sh"
pack_zip "$src/build-windows/windows/zip" "$dist/$name-windows-x64.zip"

echo "== $name-web.zip: the page"
SKY_HOST_ASSETGEN="$assetgen" SKY_HOST_PAGEVALUES="$src/build-release/tools/pagevalues" JOBS=$jobs \
    sh "$src/scripts/web.sh" >"$work/web.log" ||
    { cat "$work/web.log" >&2; die "the page's build failed"; }
pack_zip "$src/build-web/site" "$dist/$name-web.zip"

(
    cd "$dist"
    sha256sum "$name.tar.xz" "skytally_${version}_amd64.deb" "$name-windows-x64.zip" "$name-web.zip" >SHA256SUMS
)
echo "== $dist ($(($(date +%s) - started)) s)"
for f in "$name.tar.xz" "skytally_${version}_amd64.deb" "$name-windows-x64.zip" "$name-web.zip" SHA256SUMS; do
    printf '%-36s %10d bytes\n' "$f" "$(wc -c <"$dist/$f")"
done
