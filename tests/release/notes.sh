#!/bin/sh
# notes.sh SOURCEDIR VERSION — the release notes agree: every version in NEWS.md (Keep a
# Changelog form, for players), in packaging/debian/changelog and in the AppStream metadata's
# <releases> has the same date and the same items in the same order, the three list the same
# versions newest first, and the newest is VERSION, the project's. Sections (### Added) are
# NEWS.md's own; the other two carry the items only. `make release` runs this check too.
set -u
source=${1:?usage: notes.sh SOURCEDIR VERSION}
version=${2:?usage: notes.sh SOURCEDIR VERSION}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0

fail() {
    echo "release notes: FAIL: $*" >&2
    failed=1
}

# Each reader prints one line "VERSION DATE" per release, then one line "- ITEM" per item, with
# its text on one line and its white space collapsed.

news() {
    awk '
        function flush() { if (item != "") { gsub(/[ \t]+/, " ", item); print "- " item; item = "" } }
        /^## \[/ {
            flush()
            inside = 0
            if ($0 ~ /^## \[Unreleased\]/) next
            if (!match($0, /^## \[[^]]+\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/)) {
                print "? bad heading: " $0; next
            }
            v = $2; gsub(/[][]/, "", v)
            print v " " $4
            inside = 1; next
        }
        /^#/ || /^\[/ { flush(); next }
        !inside { next }
        /^- / { flush(); item = substr($0, 3); next }
        /^  +[^ ]/ && item != "" { item = item " " $0; sub(/^ +/, "", item); next }
        /^$/ { flush(); next }
        { flush(); print "? stray line: " $0 }
        END { flush() }
    ' "$source/NEWS.md"
}

changelog() {
    awk '
        BEGIN { split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", m, " "); for (i = 1; i <= 12; i++) month[m[i]] = sprintf("%02d", i) }
        function flush() { if (item != "") { gsub(/[ \t]+/, " ", item); items = items "- " item "\n"; item = "" } }
        /^skytally \(/ { v = $2; gsub(/[()]/, "", v); items = ""; next }
        /^  \* / { flush(); item = substr($0, 5); next }
        /^    [^ ]/ && item != "" { item = item " " $0; next }
        /^ -- / {
            flush()
            # " -- NAME <MAIL>  Sun, 13 Dec 2026 12:00:00 +0000"
            n = split($0, w, " ")
            printf "%s %s-%s-%02d\n%s", v, w[n - 2], month[w[n - 3]], w[n - 4], items
            next
        }
        { flush() }
    ' "$source/packaging/debian/changelog"
}

metainfo() {
    awk '
        function text(s) {
            gsub(/[ \t\n]+/, " ", s); sub(/^ /, "", s); sub(/ $/, "", s)
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "'"'"'", s)
            gsub(/&amp;/, "\\&", s)
            return s
        }
        /<release[ >]/ {
            v = $0; sub(/.*version="/, "", v); sub(/".*/, "", v)
            d = $0; sub(/.*date="/, "", d); sub(/".*/, "", d)
            print v " " d
        }
        /<li>/ { item = ""; inside = 1 }
        inside { item = item " " $0 }
        /<\/li>/ && inside { sub(/.*<li>/, "", item); sub(/<\/li>.*/, "", item); print "- " text(item); inside = 0 }
    ' "$source/packaging/io.github.korvel.skytally.metainfo.xml" |
        # Only the items inside <releases>: the first release line starts them.
        awk '/^[^-]/ { on = 1 } on'
}

news >"$out/news"
changelog >"$out/changelog"
metainfo >"$out/metainfo"

grep '^?' "$out/news" >&2 && fail "NEWS.md has lines this check cannot read (above)"
newest=$(sed -n '/^[^-]/{p;q}' "$out/news" | cut -d' ' -f1)
[ "$newest" = "$version" ] || fail "the newest version in NEWS.md is '$newest', the project's $version"
[ -n "$(sed -n '2p' "$out/news")" ] || fail "NEWS.md has no release with items"
for other in changelog metainfo; do
    diff "$out/news" "$out/$other" >"$out/$other.diff" ||
        fail "the $other's notes differ from NEWS.md (< NEWS.md, > $other):
$(cat "$out/$other.diff")"
done

[ "$failed" = 0 ] || exit 1
echo "release notes: NEWS.md, the changelog and the metadata describe $(grep -c '^[^-]' "$out/news") release(s), the newest $version"
