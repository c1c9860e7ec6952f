#!/usr/bin/env bash
# Rebuilding a HOG archive against copying it with cp, side by side in one run.
# usage: bench/hog-rebuild.sh [HOG] [ROUNDS]   (build the bench preset first)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tool="${ZEVTOOL:-$here/build/bench/src/tool/zevtool}"
hog="${1:-$here/../shared/realdata/d2demo/D2DEMO.HOG}"
rounds="${2:-50}"
[ -x "$tool" ] || { echo "no zevtool at $tool: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
[ -f "$hog" ] || { echo "no HOG file at $hog" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
rebuild_ns=0
cp_ns=0
# Alternate the two so both see the same cache and machine load.
for ((i = 0; i < rounds; i++)); do
    t0=$(now); "$tool" hog rebuild "$hog" "$work/rebuilt.hog" > /dev/null; t1=$(now)
    cp "$hog" "$work/copied.hog"; t2=$(now)
    rebuild_ns=$((rebuild_ns + t1 - t0))
    cp_ns=$((cp_ns + t2 - t1))
done
cmp -s "$hog" "$work/rebuilt.hog" || { echo "rebuilt file differs from the original" >&2; exit 1; }
size=$(stat -c %s "$hog")
awk -v r="$rebuild_ns" -v c="$cp_ns" -v n="$rounds" -v s="$size" 'BEGIN {
    printf "file: %d bytes, %d rounds\n", s, n
    printf "zevtool hog rebuild: %.2f ms per run\n", r / n / 1e6
    printf "cp:                  %.2f ms per run\n", c / n / 1e6
    printf "ratio rebuild / cp:  %.2f\n", r / c
}'
