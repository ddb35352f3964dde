#!/bin/sh
# textfit.sh RUNNER STAMP — plays every screen (tests/scenarios/everyScreen.sky) in every
# language of po/ and in the pseudo-language with the headless runner, and fails, naming each
# text and its language, when a painted text does not fit its place or has a letter the font
# lacks. The build runs it after the runner is linked and touches STAMP when all is well.
set -e
runner=$1
stamp=$2
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for code in $(ls "$here"/po/*.po 2>/dev/null | sed 's|.*/||; s|\.po$||') qps; do
    mkdir "$work/$code"
    { echo "lang $code"; grep -v '^shot ' "$here/tests/scenarios/everyScreen.sky"; echo "dump final.json"; } \
        >"$work/$code/screens.sky"
    if ! (cd "$work/$code" && "$runner" screens.sky >/dev/null 2>"$work/$code/err"); then
        echo "textfit: the screens in $code did not play through:" >&2
        cat "$work/$code/err" >&2
        failed=1
        continue
    fi
    faults=$(sed -n 's/.*"textFaults": \[\(.*\)\].*/\1/p' "$work/$code/final.json")
    if [ -n "$faults" ]; then
        echo "textfit: texts that do not fit in $code: $faults" >&2
        failed=1
    fi
done
[ "$failed" = 0 ] && touch "$stamp"
exit "$failed"
