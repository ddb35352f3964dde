#!/bin/sh
# bench.sh BUILD — runs every benchmark executable of the build, then modrender beside the
# command-line tracker player (bench/modrender.sh).
set -e
build=$1
found=0
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    found=1
    echo "== $(basename "$b")"
    "$b" --benchmark_counters_tabular=true
done
[ "$found" = 1 ] || echo "no benchmarks built"
echo "== modrender beside xmp"
sh bench/modrender.sh "$build"
