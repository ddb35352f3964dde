#!/bin/sh
# pictureWords.sh ASSETGEN FIXTURE — the words painted into the pictures in a language with a
# catalogue: words that do not fit their boxes stop assetgen with messages naming the English
# text, the language and the box; once they fit, the language's patches are made.
set -u
assetgen=${1:?usage: pictureWords.sh ASSETGEN FIXTURE.po}
fixture=${2:?usage: pictureWords.sh ASSETGEN FIXTURE.po}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0

fail() {
    echo "picture words: FAIL: $*" >&2
    failed=1
}

mkdir "$out/po" "$out/assets"
msgfmt -o "$out/po/de.mo" "$fixture" || exit 1
if "$assetgen" --out "$out/assets" --catalogues "$out/po" 2>"$out/errors"; then
    fail "assetgen accepted words too long for their boxes"
fi
for message in \
    'menuButtons: the de text for "PLAY", "SPIELSTART", is 82.3 pixels wide, wider than the home menu button (72 x 26 at (30, 13))' \
    'recordPanel: the de text for "YOU HAVE BEATEN THE\nTIME RECORD FOR\nTHIS LEVEL!", "DU HAST' \
    'takes 6 lines, more than the 3 of the record panel'"'"'s message (162 x 35 at (4, 23))'; do
    grep -qF "$message" "$out/errors" || fail "no message: $message"
done

# Without the words that do not fit, the build goes on and paints HOME in German.
msggrep --invert-match --msgid --regexp='^\(PLAY\|YOU HAVE\)' -o "$out/fits.po" "$fixture" || exit 1
msgfmt -o "$out/po/de.mo" "$out/fits.po" || exit 1
"$assetgen" --out "$out/assets" --catalogues "$out/po" 2>"$out/errors" || fail "assetgen: $(cat "$out/errors")"
patches=$(cd "$out/assets" && ls *_de.patch | sed 's/^[0-9]*_//' | tr '\n' ' ')
[ "$patches" = "boardBackground_de.patch panelHighlight_de.patch tutorialSheet_de.patch " ] ||
    fail "patches for de: $patches, expected those of the three pictures with the panel's HOME"
[ "$failed" = 0 ] && echo "picture words: ok"
exit "$failed"
