#!/bin/sh
# preview-languages.sh RUNNER OUT — every screen in every language, for a reviewer to look at side
# by side: OUT/CODE/ holds the shots of tests/scenarios/everyScreen.sky played in language CODE
# (English, each po/CODE.po, the pseudo-language qps), and OUT/side-by-side/NAME.png each shot
# in all of them in a row, in the order English, then po/ alphabetically, then qps.
set -e
runner=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=$2
root=$(cd "$(dirname "$0")/.." && pwd)
codes="en $(ls "$root"/po/*.po 2>/dev/null | sed 's|.*/||; s|\.po$||' | tr '\n' ' ') qps"
rm -rf "$out"
mkdir -p "$out/side-by-side"
for code in $codes; do
    mkdir -p "$out/$code"
    { echo "lang $code"; cat "$root/tests/scenarios/everyScreen.sky"; } >"$out/$code/screens.sky"
    (cd "$out/$code" && "$runner" screens.sky >/dev/null)
    rm -f "$out/$code/screens.sky" "$out/$code/game.dat"
done
for shot in "$out"/en/*.png; do
    name=$(basename "$shot")
    set --
    for code in $codes; do set -- "$@" "$out/$code/$name"; done
    convert "$@" -bordercolor black -border 2 +append "$out/side-by-side/$name"
done
echo "every screen in every language: $out/side-by-side/"
