#!/bin/sh
# screenshots.sh RUNNER — regenerates the README's pictures in docs/.
#
# Runs every docs/shots/NAME.sky with the headless runner RUNNER, each from a fresh temporary
# folder (so the save file a script keeps with `save-dir .` never lands in the tree), and writes
# every PNG a script shoots to docs/ at twice its size. The runner's virtual clock makes the
# boards and the pictures the same on every run; the PNGs carry no dates, so an unchanged
# picture leaves git with nothing to commit.
set -e
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: scripts/screenshots.sh RUNNER" >&2; exit 2; }
[ -x "$1" ] || { echo "screenshots.sh: no runner at $1 (build skytally-headless first)" >&2; exit 1; }
command -v convert >/dev/null 2>&1 || {
    echo "screenshots.sh: ImageMagick's convert is missing; install it with:" \
         "sudo apt-get install -y imagemagick" >&2
    exit 1
}
root=$(pwd)
runner=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for script in docs/shots/*.sky; do
    [ -f "$script" ] || continue
    name=$(basename "$script" .sky)
    mkdir "$work/$name"
    if ! (cd "$work/$name" && "$runner" "$root/$script"); then
        echo "screenshots.sh: $script failed (the line number is above)" >&2
        exit 1
    fi
    for shot in "$work/$name"/*.png; do
        [ -f "$shot" ] || continue
        out=docs/$(basename "$shot")
        # Whole pixels doubled, no metadata: the same picture gives the same bytes.
        convert "$shot" -scale 200% -strip -define png:exclude-chunks=date,time "$out"
        echo "$out"
    done
done
