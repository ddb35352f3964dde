#!/bin/sh
# deps.sh — installs the Debian packages the build and the tests need, when they are missing.
# As root it runs apt-get; otherwise it prints the exact command and stops.
# `deps.sh PACKAGE...` does the same for the packages named (what a CI stage needs beyond these).
set -e
packages="cmake ninja-build g++ clang libclang-rt-14-dev libsdl2-dev libgtest-dev libgmock-dev \
googletest libbenchmark-dev xvfb xauth xdotool imagemagick sox desktop-file-utils \
appstream lintian dpkg-dev librsvg2-bin groff-base gettext"
[ $# -gt 0 ] && packages="$*"
missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends $missing >/dev/null 2>&1 || {
        apt-get update >/dev/null
        apt-get install -y --no-install-recommends $missing >/dev/null
    }
else
    echo "These packages are missing:$missing" >&2
    echo "Install them with:  sudo apt-get install -y$missing" >&2
    exit 1
fi
