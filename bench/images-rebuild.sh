#!/usr/bin/env bash
# The main PIG rebuild of D2DEMO.PIG (`zevtool pig rebuild`) against `cp` of the same file, both
# writing into the same temporary directory. Whole program runs: zevtool's own start-up (it loads the
# audio and image libraries of all its commands) counts; bench_images' BM_RebuildDemoPig against
# BM_CopyFileDemoPig compares the two without it. Usage: bench/images-rebuild.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}
tool=build/bench/src/tool/zevtool
pig=../shared/realdata/d2demo/D2DEMO.PIG
[ -x "$tool" ] || { echo "build the bench preset first" >&2; exit 1; }
[ -f "$pig" ] || { echo "D2DEMO.PIG not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat "$pig" >/dev/null # both start from a warm cache

# time_runs FRESH COMMAND...: FRESH=1 removes the target before each run (not timed), so that both
# sides create a new file; FRESH=0 writes over the file of the previous run.
time_runs() {
    local fresh=$1 start end total=0
    shift
    local target=${!#}
    for ((i = 0; i < runs; i++)); do
        [ "$fresh" = 1 ] && rm -f "$target"
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        total=$((total + end - start))
    done
    echo "$total / $runs / 1000000" | bc -l
}
for fresh in 0 1; do
    ours=$(time_runs $fresh "$tool" pig rebuild "$pig" "$work/rebuilt.pig")
    peer=$(time_runs $fresh cp "$pig" "$work/copy.pig")
    [ $fresh = 1 ] && what="to a new file" || what="over the previous file"
    printf '%s: zevtool pig rebuild %.2f ms, cp %.2f ms, ratio %.2f\n' "$what" "$ours" "$peer" "$(echo "$ours / $peer" | bc -l)"
done
