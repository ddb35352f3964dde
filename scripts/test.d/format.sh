#!/bin/sh
# The code's layout: every C++ file of the tree laid out as .clang-format says (clang-format 14,
# Debian's). A file that differs fails the stage with the lines clang-format would change.
set -e
. scripts/common.sh
command -v clang-format >/dev/null 2>&1 || sh scripts/deps.sh clang-format
# Another major version lays some lines out differently: refuse it rather than report those.
version=$(clang-format --version)
case "$version" in
*" version 14."*) ;;
*)
    echo "format: needs clang-format 14 (Debian's); this one is: $version" >&2
    exit 1
    ;;
esac
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files '*.cpp' '*.h')
else
    files=$(find app bench fuzz game gfx media platform resources sound tests tools -name '*.cpp' -o -name '*.h')
fi
echo "$files" | xargs clang-format --dry-run --Werror
echo "format: $(echo "$files" | wc -l) files as .clang-format lays them out"
