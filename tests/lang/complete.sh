#!/bin/sh
# complete.sh PODIR — every catalogue of PODIR passes msgfmt's checks with every entry
# translated: no fuzzy entry, no untranslated one.
set -e
failed=0
for po in "$1"/*.po; do
    [ -e "$po" ] || continue
    stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "$po: $stats" >&2; failed=1; continue; }
    case "$stats" in
        *fuzzy* | *untranslated*) echo "$po: $stats" >&2; failed=1 ;;
        *) echo "$po: $stats" ;;
    esac
done
exit "$failed"
