#!/bin/sh
# wineRun.sh PROGRAM [ARGS...] — runs a Windows program under Wine for the tests and tools of the
# Windows build (the toolchain's emulator).
#
# Now and then, on a busy machine, Wine ends a freshly started program before the program has
# run any code of its own: the status is a failure and nothing at all was written (every test
# executable and tool here writes at least a line). Such a start is tried again, at most twice,
# with a line on stderr saying so; any run that wrote something, or succeeded, stands as it is.
# The program's output is held back until it has ended, so a start that is tried again leaves
# nothing behind.
out=$(mktemp) || exit 1
err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
tries=1
while :; do
    wine "$@" >"$out" 2>"$err"
    status=$?
    if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$tries" -ge 3 ]; then
        break
    fi
    echo "wineRun: $1 ended with status $status before writing anything; starting it again" >&2
    tries=$((tries + 1))
done
cat "$out"
cat "$err" >&2
exit "$status"
