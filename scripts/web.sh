#!/bin/sh
# web.sh — builds the browser game into build-web/site/ (index.html, scripts, one wasm with the
# assets inside), or serves that folder on 127.0.0.1 (`web.sh serve [PORT]`).
#
# The assets are made at build time by assetgen, which must run on this machine: it is built
# natively first (build-webhost/), then the game is cross-built with Emscripten (build-web/).
set -e
cd "$(dirname "$0")/.."
site=build-web/site

if [ "$1" = serve ]; then
    [ -f "$site/index.html" ] || { echo "web.sh: no page yet; run 'make web' first" >&2; exit 1; }
    exec node platform/web/serve.js "$site" "${2:-8080}"
fi

command -v emcmake >/dev/null 2>&1 || {
    echo "web.sh: Emscripten is missing; install it with: sudo apt-get install -y emscripten" >&2
    exit 1
}
jobs=${JOBS:-2}
gen=""
command -v ninja >/dev/null 2>&1 && gen="-G Ninja"
# Debian's Emscripten finds its JavaScript helpers through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

echo "== assetgen for this machine (build-webhost)"
cmake -S . -B build-webhost $gen -DCMAKE_BUILD_TYPE=Release -DSKY_SDL=OFF -DSKY_TESTS=OFF \
      -DSKY_BENCH=OFF >/dev/null
cmake --build build-webhost --target assetgen -j "$jobs"
assetgen=$(pwd)/build-webhost/tools/assetgen
[ -x "$assetgen" ] || { echo "web.sh: assetgen was not built at $assetgen" >&2; exit 1; }

# Emscripten writes into its cache on first use of a library; a system cache that this user
# cannot write is copied into the build folder once.
cache=$(em-config CACHE 2>/dev/null || true)
if [ -n "$cache" ] && [ ! -w "$cache" ]; then
    export EM_CACHE="$(pwd)/build-web/em-cache"
    if [ ! -d "$EM_CACHE" ]; then
        mkdir -p build-web
        cp -r "$cache" "$EM_CACHE"
    fi
fi

echo "== the game in WebAssembly (build-web)"
emcmake cmake -S . -B build-web $gen -DCMAKE_BUILD_TYPE=MinSizeRel -DSKY_WERROR=OFF \
        -DSKY_ASSETGEN="$assetgen" >/dev/null
cmake --build build-web --target skytally-web -j "$jobs"

rm -rf "$site"
mkdir -p "$site"
cp platform/web/index.html platform/web/page.js platform/web/skyAudio.js \
   platform/web/manifest.webmanifest build-web/app/skytally.js build-web/app/skytally.wasm "$site/"
# The app icons, the favicon and the home-screen icon, drawn from the game's icon art.
"$assetgen" --web-icons "$site"
# The offline cache is named after this build's files, so a new build replaces it whole.
version=$(cd "$site" && cat $(ls | sort) | sha256sum | cut -c1-12)
sed "s/@VERSION@/$version/" platform/web/sw.js > "$site/sw.js"

echo "== $site (bytes, gzip -9 bytes)"
total=0
gztotal=0
for f in "$site"/*; do
    size=$(wc -c < "$f")
    gz=$(gzip -9c "$f" | wc -c)
    total=$((total + size))
    gztotal=$((gztotal + gz))
    printf '%-22s %9d %9d\n' "$(basename "$f")" "$size" "$gz"
done
printf '%-22s %9d %9d\n' total "$total" "$gztotal"
