#!/bin/sh
# The JavaScript held to the C++'s standard: every .js file of platform/web, tests/web and bench
# laid out as Prettier lays it out (.prettierrc.json) and clean under ESLint
# (tests/web/eslint.config.js), both as tests/web's package-lock.json pins them; installs Node.js
# when it is missing (as root) and those packages into tests/web/node_modules.
# `jslint.sh --fix` (make format-js) rewrites the files instead of checking them.
set -e
cd "$(dirname "$0")/../.."
. scripts/common.sh
missing=""
command -v node >/dev/null 2>&1 || missing="$missing nodejs"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
[ -z "$missing" ] || sh scripts/deps.sh $missing
webPackages

bin=tests/web/node_modules/.bin
files=$(find platform/web tests/web bench -name node_modules -prune -o -name '*.js' -print | LC_ALL=C sort)
if [ "$1" = --fix ]; then
    "$bin/eslint" --config tests/web/eslint.config.js --fix platform/web tests/web bench
    "$bin/prettier" --log-level warn --write $files
else
    "$bin/prettier" --log-level warn --check $files
    "$bin/eslint" --config tests/web/eslint.config.js --max-warnings 0 platform/web tests/web bench
fi
echo "jslint: $(echo "$files" | wc -l) files as Prettier lays them out, clean under ESLint"
