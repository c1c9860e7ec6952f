#!/usr/bin/env bash
# zevtool sound rebuild of the demo pair (both files) against cp of the two files.
source "$(dirname "$0")/sounds-common.sh"
build
need_demo
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ours=0
for _ in $(seq "$RUNS"); do
    rm -f "$WORK/"*
    t0=$(now_ns); "$TOOL" sound rebuild "$DEMO/DESCENT2.S22" "$WORK/DESCENT2.S22" >/dev/null; t1=$(now_ns)
    ours=$((ours + t1 - t0))
done
peer=0
for _ in $(seq "$RUNS"); do
    rm -f "$WORK/"*
    t0=$(now_ns); cp "$DEMO/DESCENT2.S11" "$DEMO/DESCENT2.S22" "$WORK/"; t1=$(now_ns)
    peer=$((peer + t1 - t0))
done
start=0
for _ in $(seq "$RUNS"); do
    t0=$(now_ns); "$TOOL" check /dev/null >/dev/null; t1=$(now_ns)
    start=$((start + t1 - t0))
done
ratio "sound rebuild (zevtool, whole process) vs cp of the pair" $ours $peer
ratio "sound rebuild (zevtool, less its start-up of $((start / RUNS / 1000)) us) vs cp of the pair" $((ours - start)) $peer
if [ -x "$BUILD/bench/bench_sounds" ]; then
    "$BUILD/bench/bench_sounds" --benchmark_filter='Rebuild|CopyPair' --benchmark_min_time=0.5 \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
        awk '/^BM_RebuildMainSounds_median/ {a=$2} /^BM_CopyPair_median/ {b=$2} /median/ {print}
             END { if (a && b) printf "sound rebuild vs copy of the pair, in process (medians of 5): ratio %.2f x\n", a/b }'
fi
