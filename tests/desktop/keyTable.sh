#!/bin/sh
# The manual's key table is the one list of the game's keys and gamepad buttons: the man page
# and the Windows README must name every key and button it names. Usage: keyTable.sh SOURCE_DIR
set -eu
source=${1:?usage: keyTable.sh SOURCE_DIR}
manual=$source/docs/manual.md
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The Key column of the table under "Keys and the window": each key between backticks, a range
# (`1`-`5`) as one key; "arrow keys" as written.
sed -n '/^## Keys and the window/,/^## /p' "$manual" | grep '^| ' | sed 1d > "$tmp/table"
awk -F'|' '{print $3}' "$tmp/table" | sed 's/`\([^`]*\)`-`\([^`]*\)`/`\1-\2`/g' > "$tmp/column"
grep -o '`[^`]*`' "$tmp/column" | tr -d '`' | sort -u > "$tmp/keys"
grep -qi 'arrow keys' "$tmp/column" && echo 'Arrow keys' >> "$tmp/keys"
# The Gamepad column: buttons apart by commas and slashes.
awk -F'|' '{print $4}' "$tmp/table" | tr ',/' '\n\n' | sed 's/^ *//; s/ *$//' | grep -v '^$' >> "$tmp/keys"
sort -u -o "$tmp/keys" "$tmp/keys"
count=$(wc -l < "$tmp/keys")
if [ "$count" -lt 20 ]; then
    echo "keyTable: only $count keys read from $manual; has its table moved?" >&2
    exit 1
fi

# The man page as plain words: en dashes and escaped hyphens as "-", a range "1 - 5" as "1-5",
# quotes and the remaining escapes gone.
# Both as one line, so a name broken over two lines is found too.
sed 's/\\(en/-/g; s/\\-/-/g; s/"//g; s/\\//g; s/ - /-/g' "$source/packaging/skytally.6" | tr '\n' ' ' |
    tr -s ' ' > "$tmp/man"
tr '\n' ' ' < "$source/packaging/windows/README.txt" | tr -s ' ' > "$tmp/readme"

status=0
while IFS= read -r key; do
    for doc in man readme; do
        if ! grep -qwF -- "$key" "$tmp/$doc"; then
            echo "keyTable: the manual's \"$key\" is missing from the $doc text" >&2
            status=1
        fi
    done
done < "$tmp/keys"
[ "$status" -eq 0 ] && echo "keyTable: $count keys and buttons, all in the man page and the Windows README"
exit "$status"
