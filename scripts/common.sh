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
