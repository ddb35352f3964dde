#!/bin/sh
# runScenario.sh RUNNER SCRIPT OUTDIR: runs a scenario script from a fresh, empty OUTDIR.
# Scripts write their files relative to OUTDIR; a script may be followed by SCRIPT.check, a
# shell script run in OUTDIR afterwards for checks on the files the run left.
set -e
runner=$1
script=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
cd "$out"
"$runner" "$script"
check="${script%.sky}.check"
if [ -f "$check" ]; then
    sh "$check"
fi
