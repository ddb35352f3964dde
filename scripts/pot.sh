#!/bin/sh
# pot.sh — po/skytally.pot, the translators' template, from the texts marked in the sources
# (TR and TRN in C++, see lang/text.h) and from the menu entry and the AppStream metadata in
# packaging/ (xgettext knows which of their fields are texts), and every po/CODE.po brought up to
# it with msgmerge.
#   sh scripts/pot.sh          rewrite the template (kept as it is when only its date would
#                              change) and merge it into the catalogues      (`make pot`)
#   sh scripts/pot.sh --check  only check: fails, saying what differs, when the template in the
#                              tree is not what the sources give             (make test)
set -e
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Skytally VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
sources=$(find app game gfx lang platform resources sound tools/assetgen -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
fresh=$(mktemp)
trap 'rm -f "$fresh" "$fresh.a" "$fresh.b"' EXIT
# Locations name the file only, so moving a line does not change the template.
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=TR --keyword=TRN:1,2 \
    --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
    --package-name=Skytally --package-version="$version" --copyright-holder="The Skytally team" \
    --msgid-bugs-address="https://skytally.example/issues" -o "$fresh" $sources
sed -i 's/charset=CHARSET/charset=UTF-8/' "$fresh"
# Joined after them: the menu entry (Desktop) and the metadata (XML, by gettext's ITS rules for
# *.metainfo.xml). The build fills their translations back in with msgfmt (cmake/Install.cmake).
xgettext --join-existing --from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file \
    -o "$fresh" packaging/io.github.korvel.skytally.desktop packaging/io.github.korvel.skytally.metainfo.xml
# The template without its creation date, for comparing.
undated() { grep -v '^"POT-Creation-Date:' "$1"; }
if [ "${1:-}" = --check ]; then
    undated po/skytally.pot >"$fresh.a" 2>/dev/null || : >"$fresh.a"
    undated "$fresh" >"$fresh.b"
    if ! diff -u "$fresh.a" "$fresh.b"; then
        echo "po/skytally.pot is not what the sources give: run make pot" >&2
        exit 1
    fi
    exit 0
fi
undated po/skytally.pot >"$fresh.a" 2>/dev/null || : >"$fresh.a"
undated "$fresh" >"$fresh.b"
if ! cmp -s "$fresh.a" "$fresh.b"; then
    cp "$fresh" po/skytally.pot
    echo "po/skytally.pot updated"
fi
for po in po/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" po/skytally.pot
done
