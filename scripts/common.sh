# common.sh — what the build and test scripts share, sourced from the top of the tree
# (`. scripts/common.sh`). Every build folder is one of CMakePresets.json's configurations.

# Build jobs: JOBS when set, else one per core.
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# configure PRESET [CMAKE ARGUMENTS...] — configures that preset's build folder, quietly.
configure() {
    preset=$1
    shift
    cmake --preset "$preset" "$@" >/dev/null
}

# The project's version, as CMakeLists.txt's project() gives it (the one place it is written).
project_version() {
    sed -n 's/^project(Skytally VERSION \([0-9][0-9.]*\)[ )].*/\1/p' CMakeLists.txt
}

# webPackages — installs tests/web's npm packages (the page tests' browser driver, the JavaScript
# formatter and linter) as its package-lock.json pins them, when they are missing or older than it.
webPackages() {
    if [ ! -f tests/web/node_modules/.package-lock.json ] ||
       [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
        (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    fi
}
