#!/bin/sh
# release-check.sh — `make release-check`: builds the release of HEAD twice and requires the same
# bytes, file for file. The second build runs from another clone in another, deeper folder, with
# another home, user name, host name (when this user may set one in a namespace of its own),
# umask, locale and time zone: UTC-12 against UTC+14, so the two builds' local dates differ on any
# day. The two run side by side, so every step of one happens at another second than the same
# step of the other; the release's dates come from the commit, so none of this may show. When a
# file differs, diffoscope writes where it differs to CHECK/diffoscope/NAME.txt and the check fails.
#
# A clock set years ahead (libfaketime) is not part of it: libfaketime 0.9.10 cannot set a file's
# time to "now" (dpkg-source, unpacking SDL2's source, fails; touch writes a time 800 days ahead).
#
# Everything goes to build-release-check/ (SKY_RELEASE_CHECK sets another folder): a/ and b/ the
# two dist folders, with the logs of both runs.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/common.sh
started=$(date +%s)
check=${SKY_RELEASE_CHECK:-$root/build-release-check}
case "$check" in /*) ;; *) check="$root/$check" ;; esac

die() {
    echo "release-check: $*" >&2
    exit 1
}

[ -z "$(git status --porcelain --untracked-files=normal)" ] ||
    die "the tree has uncommitted changes; the release is made of commits only"
sh scripts/deps.sh diffoscope-minimal
commit=$(git rev-parse HEAD)
rm -rf "$check"
mkdir -p "$check/home-a" "$check/home-b"

# run NAME TREE WORK [WRAPPER...]: one release of TREE, built in WORK, into $check/NAME; its log
# in $check/NAME.log.
run() {
    name=$1 tree=$2 work=$3
    shift 3
    t0=$(date +%s)
    echo "== release $name ($tree)"
    if ! DIST="$check/$name" SKY_RELEASE_WORK="$work" "$@" sh "$tree/scripts/release.sh" >"$check/$name.log" 2>&1; then
        tail -40 "$check/$name.log" >&2
        die "release $name failed (log: $check/$name.log)"
    fi
    echo "   $(($(date +%s) - t0)) s"
}

# Each run builds a clone of the commit, so a commit made meanwhile changes neither.
clone() {
    git clone -q --no-hardlinks "$root" "$1"
    git -C "$1" checkout -q --detach "$commit"
}
tree_a=$check/a-tree
tree_b=$check/elsewhere/a/much/deeper/folder/skytally-clone
clone "$tree_a"
clone "$tree_b"

# a: a plain home, time zone, locale and umask, at the same time as b.
(
    umask 022
    export HOME="$check/home-a" TZ=Etc/GMT+12 LC_ALL=C.UTF-8 LANG=C.UTF-8
    run a "$tree_a" "$check/work-a" env
) &
run_a=$!

# b: elsewhere, and everything else that may vary.
# The host name in a namespace of its own, where this user may make one.
host="env"
if unshare -u true 2>/dev/null; then
    host="unshare -u sh -c 'hostname skytally-check-b && exec \"\$@\"' release-check"
fi
(
    umask 002
    export HOME="$check/home-b" USER=builder-b LOGNAME=builder-b TZ=Pacific/Kiritimati LC_ALL=C LANG=C
    eval run b '"$tree_b"' '"$tree_b/../work"' "$host"
) || { wait "$run_a" || true; exit 1; }
wait "$run_a" || exit 1

echo "== comparing"
different=""
for f in $(cd "$check/a" && ls); do
    if cmp -s "$check/a/$f" "$check/b/$f"; then
        printf '   same       %s\n' "$f"
    else
        printf '   DIFFERENT  %s\n' "$f"
        different="$different $f"
    fi
done
[ "$(cd "$check/a" && ls)" = "$(cd "$check/b" && ls)" ] || { echo "   the two dist folders hold different files" >&2; different="$different (file list)"; }
total=$(($(date +%s) - started))
if [ -n "$different" ]; then
    mkdir -p "$check/diffoscope"
    for f in $different; do
        [ -f "$check/a/$f" ] && [ -f "$check/b/$f" ] || continue
        diffoscope --text "$check/diffoscope/$f.txt" "$check/a/$f" "$check/b/$f" >/dev/null 2>&1 || true
        echo "-- $f: diffoscope's first lines ($check/diffoscope/$f.txt)"
        head -n 40 "$check/diffoscope/$f.txt"
    done
    die "the two builds differ:$different ($total s)"
fi
echo "release-check: both builds are the same bytes, SHA256SUMS:"
cat "$check/a/SHA256SUMS"
echo "release-check: $total s"
