#!/bin/sh
# web.sh — builds the browser game into build-web/site/ (index.html, scripts, one wasm with the
# assets and English inside, a language pack per further language), or serves that folder on
# 127.0.0.1 (`web.sh serve [PORT]`).
#
# The assets are made at build time by assetgen, which must run on this machine: it is built
# natively first (build-webhost/), then the game is cross-built with Emscripten (build-web/).
# The site is then stamped (platform/web/stamp.js): the build id in, content-hashed file names,
# the service worker's file list, compressed icons, _headers, and .br and .gz copies.
#
# The build id is a short hash of the sources the game is built from; SKY_BUILD_ID sets another
# (the browser test builds a second build that way). SKY_WEB_SITE puts the site elsewhere. The
# page names the project's version too (<meta name="sky-version">).
#
# For a release (scripts/release.sh): SKY_HOST_ASSETGEN and SKY_HOST_PAGEVALUES name an assetgen
# and a pagevalues already built for this machine, SKY_BUILD_ROOT is the folder the build maps away (CMakeLists.txt).
set -e
cd "$(dirname "$0")/.."
site=${SKY_WEB_SITE:-build-web/site}

if [ "$1" = serve ]; then
    [ -f "$site/index.html" ] || { echo "web.sh: no page yet; run 'make web' first" >&2; exit 1; }
    exec node platform/web/serve.js "$site" "${2:-8080}"
fi

command -v emcmake >/dev/null 2>&1 || {
    echo "web.sh: Emscripten is missing; install it with: sudo apt-get install -y emscripten" >&2
    exit 1
}
. scripts/common.sh
# Debian's Emscripten finds its JavaScript helpers through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

assetgen=${SKY_HOST_ASSETGEN:-}
pagevalues=${SKY_HOST_PAGEVALUES:-}
if [ -z "$assetgen" ] || [ -z "$pagevalues" ]; then
    echo "== assetgen and pagevalues for this machine (build-webhost)"
    configure webhost
    cmake --build build-webhost --target assetgen pagevalues -j "$jobs"
    assetgen=${assetgen:-$(pwd)/build-webhost/tools/assetgen}
    pagevalues=${pagevalues:-$(pwd)/build-webhost/tools/pagevalues}
fi
for tool in "$assetgen" "$pagevalues"; do
    [ -x "$tool" ] || { echo "web.sh: $(basename "$tool") was not built at $tool" >&2; exit 1; }
done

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

# The sources the wasm is built from, in a stable order, hashed.
if [ -z "${SKY_BUILD_ID:-}" ]; then
    sources="app game gfx media platform resources sound tools cmake CMakeLists.txt"
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        list=$(git ls-files -co --exclude-standard -- $sources)
    else
        list=$(find $sources -type f | LC_ALL=C sort)
    fi
    SKY_BUILD_ID=$(echo "$list" | while IFS= read -r f; do
        [ -f "$f" ] && { echo "$f"; sha256sum < "$f"; }
    done | sha256sum | cut -c1-12)
fi

echo "== the game in WebAssembly (build-web), build $SKY_BUILD_ID"
# emcmake adds Emscripten's toolchain to the preset's configuration.
emcmake cmake --preset web -DSKY_BUILD_ID="$SKY_BUILD_ID" -DSKY_ASSETGEN="$assetgen" \
    -DSKY_BUILD_ROOT="${SKY_BUILD_ROOT:-}" >/dev/null
cmake --build build-web --target skytally-web -j "$jobs"

rm -rf "$site"
mkdir -p "$site"
cp platform/web/index.html platform/web/sw.js platform/web/manifest.webmanifest \
   build-web/app/skytally.js build-web/app/skytally.wasm "$site/"
# The page's own scripts: every one index.html names that lives in platform/web. page.js, the
# first of them the game's script needs, begins with the platform's values (skyPlatform, written
# from platform/platform.h), which it and access.js read.
for script in $(sed -n 's/.*<script src="\([^"]*\)".*/\1/p' platform/web/index.html); do
    [ -f "platform/web/$script" ] && cp "platform/web/$script" "$site/"
done
version=$(project_version)
sed -i "s/@SKY_VERSION@/$version/g" "$site/index.html"
# The page's texts in every language the build has a catalogue for (build-web/po/CODE.mo): in
# page.js, in index.html's <noscript> (a paragraph per language, each with its lang attribute)
# and, where translated, the manifest's description (its "translations" member).
catalogues=build-web/po
{ "$pagevalues" "$catalogues"; cat platform/web/page.js; } > "$site/page.js"
"$pagevalues" --noscript "$catalogues" > "$site/noscript.html"
sed -i -e "/@SKY_NOSCRIPT@/{r $site/noscript.html" -e 'd}' "$site/index.html"
rm "$site/noscript.html"
node -e '
const fs = require("fs");
const [file, words] = process.argv.slice(1);
const manifest = JSON.parse(fs.readFileSync(file, "utf8"));
const { description, translations } = JSON.parse(words);
if (manifest.description != description) {
  console.error("web.sh: the description in the manifest is not the one platform/web/pageTexts.h marks");
  process.exit(1);
}
if (Object.keys(translations).length) {
  manifest.translations = translations;
  fs.writeFileSync(file, JSON.stringify(manifest, null, 2) + "\n");
}' "$site/manifest.webmanifest" "$("$pagevalues" --manifest "$catalogues")"
# The languages' packs (their catalogues and the pictures' patches; the wasm has English only),
# fetched by the page once it knows the language: page.js names them lang-CODE.pack.
for pack in build-web/packs/*.pack; do
    if [ -f "$pack" ]; then cp "$pack" "$site/lang-$(basename "$pack")"; fi
done
# The app icons, the favicon and the home-screen icon, drawn from the game's icon art.
"$assetgen" --web-icons "$site"
node platform/web/stamp.js "$site" "$SKY_BUILD_ID"

echo "== $site (bytes; brotli and gzip bytes where the build keeps them)"
total=0
brtotal=0
for f in "$site"/*; do
    case "$f" in *.br|*.gz) continue ;; esac
    size=$(wc -c < "$f")
    br=$size
    gz=$size
    [ -f "$f.br" ] && br=$(wc -c < "$f.br")
    [ -f "$f.gz" ] && gz=$(wc -c < "$f.gz")
    total=$((total + size))
    brtotal=$((brtotal + br))
    printf '%-28s %9d %9d %9d\n' "$(basename "$f")" "$size" "$br" "$gz"
done
printf '%-28s %9d %9d\n' "total (raw, as served by brotli)" "$total" "$brtotal"
