#!/usr/bin/env bash
# Rebuilding a HOG archive against copying it with cp, side by side in one run.
# usage: bench/hog-rebuild.sh [HOG] [ROUNDS]   (build the bench preset first)
# Times, per run: `zevtool hog rebuild`, the same rebuild in a program that links only the core
# (bench_hog_rebuild), zevtool's bare start-up (`zevtool help`), and cp.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tool="${ZEVTOOL:-$here/build/bench/src/tool/zevtool}"
small="${REBUILD:-$here/build/bench/bench/bench_hog_rebuild}"
hog="${1:-$here/../shared/realdata/d2demo/D2DEMO.HOG}"
rounds="${2:-50}"
for b in "$tool" "$small"; do
    [ -x "$b" ] || { echo "no $b: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
done
[ -f "$hog" ] || { echo "no HOG file at $hog" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
tool_ns=0; small_ns=0; start_ns=0; cp_ns=0
# Interleave the four so they see the same cache and machine load.
for ((i = 0; i < rounds; i++)); do
    t0=$(now); "$tool" hog rebuild "$hog" "$work/rebuilt.hog" > /dev/null
    t1=$(now); "$small" "$hog" "$work/small.hog"
    t2=$(now); "$tool" help > /dev/null
    t3=$(now); cp "$hog" "$work/copied.hog"
    t4=$(now)
    tool_ns=$((tool_ns + t1 - t0)); small_ns=$((small_ns + t2 - t1))
    start_ns=$((start_ns + t3 - t2)); cp_ns=$((cp_ns + t4 - t3))
done
cmp -s "$hog" "$work/rebuilt.hog" || { echo "rebuilt file differs from the original" >&2; exit 1; }
cmp -s "$hog" "$work/small.hog" || { echo "rebuilt file differs from the original" >&2; exit 1; }
size=$(stat -c %s "$hog")
awk -v t="$tool_ns" -v s="$small_ns" -v h="$start_ns" -v c="$cp_ns" -v n="$rounds" -v z="$size" 'BEGIN {
    printf "file: %d bytes, %d rounds, ms per run\n", z, n
    printf "zevtool hog rebuild:  %6.2f\n", t / n / 1e6
    printf "bench_hog_rebuild:    %6.2f\n", s / n / 1e6
    printf "zevtool help (start): %6.2f\n", h / n / 1e6
    printf "cp:                   %6.2f\n", c / n / 1e6
    printf "ratio zevtool hog rebuild / cp:          %.2f\n", t / c
    printf "ratio bench_hog_rebuild / cp:            %.2f\n", s / c
    printf "ratio (zevtool rebuild - start-up) / cp: %.2f\n", (t - h) / c
}'
