#!/bin/sh
# The browser stage: builds the page with Emscripten (make web) and plays it end to end in
# headless Chromium: served on 127.0.0.1, driven by touch and by mouse, checked through the
# game's dump and the canvas's pixels. Installs Emscripten, Chromium and Node.js when they are
# missing (as root), and the test's one npm package into tests/web/node_modules.
set -e
cd "$(dirname "$0")/../.."
jobs=${JOBS:-2}

missing=""
command -v emcmake >/dev/null 2>&1 || missing="$missing emscripten"
[ -x /usr/bin/chromium ] || missing="$missing chromium"
command -v node >/dev/null 2>&1 || missing="$missing nodejs"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "The browser stage needs:$missing" >&2
        echo "Install them with:  sudo apt-get install -y$missing" >&2
        exit 1
    fi
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends $missing >/dev/null 2>&1 || {
        apt-get update >/dev/null
        apt-get install -y --no-install-recommends $missing >/dev/null
    }
fi

sh scripts/web.sh

# The reference picture of the home menu comes from the headless runner built for this machine.
cmake --build build-webhost --target skytally-headless -j "$jobs" >/dev/null

if [ ! -d tests/web/node_modules/playwright-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

SKY_WEB_SITE="$(pwd)/build-web/site" SKY_HEADLESS="$(pwd)/build-webhost/app/skytally-headless" \
    node --test tests/web/blockPlayer.test.js tests/web/browser.test.js tests/web/access.test.js
