#!/bin/sh
# The browser stage: builds the page with Emscripten (make web) and plays it end to end in
# headless Chromium: served on 127.0.0.1, driven by touch and by mouse, checked through the
# game's dump and the canvas's pixels; a second build deployed over the first; the site's files and
# the headers `make serve-web` sends. Installs Emscripten, Chromium and Node.js when they are
# missing (as root), and the tests' npm packages into tests/web/node_modules.
set -e
cd "$(dirname "$0")/../.."
. scripts/common.sh
# What is missing by command: Node.js and npm may come from elsewhere than Debian's packages.
missing=""
command -v emcmake >/dev/null 2>&1 || missing="$missing emscripten"
[ -x /usr/bin/chromium ] || missing="$missing chromium"
command -v node >/dev/null 2>&1 || missing="$missing nodejs"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
[ -z "$missing" ] || sh scripts/deps.sh $missing

# A second build from changed code (its build id, compiled into the wasm, differs) for the test of
# a new build deployed over an installed one; then the real build, which leaves build-web as
# `make web` does.
SKY_BUILD_ID=secondbuild SKY_WEB_SITE=build-web/site-b sh scripts/web.sh >/dev/null
sh scripts/web.sh

# The reference picture of the home menu comes from the headless runner built for this machine.
cmake --build build-webhost --target skytally-headless -j "$jobs" >/dev/null

webPackages

SKY_WEB_SITE="$(pwd)/build-web/site" SKY_WEB_SITE_B="$(pwd)/build-web/site-b" \
    SKY_HEADLESS="$(pwd)/build-webhost/app/skytally-headless" \
    node --test tests/web/blockPlayer.test.js tests/web/site.test.js tests/web/browser.test.js \
    tests/web/saveRead.test.js tests/web/access.test.js tests/web/language.test.js
