#!/usr/bin/env bash
# The game tables side by side in one run:
#  - reading and writing the demo HAM (bench_ham_rebuild, and zevtool ham check for the reading
#    and checking alone) against cp of its bytes;
#  - zevtool ham dump + ham build against python3 -m json.tool of the same JSON.
# usage: bench/tables-ratios.sh [HAM] [ROUNDS]   (build the bench preset first)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tool="${ZEVTOOL:-$here/build/bench/src/tool/zevtool}"
rebuild="${REBUILD:-$here/build/bench/bench/bench_ham_rebuild}"
ham="${1:-$here/../shared/realdata/d2demo/D2DEMO.HAM}"
rounds="${2:-30}"
for b in "$tool" "$rebuild"; do
    [ -x "$b" ] || { echo "no $b: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
done
[ -f "$ham" ] || { echo "no HAM file at $ham" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
rebuild_ns=0; cp_ns=0; check_ns=0; dump_ns=0; build_ns=0; py_ns=0
# Besides the means, the fastest run of each: on a busy machine the least disturbed one.
rebuild_min=0; cp_min=0
least() { if [ "$1" -eq 0 ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
# Interleaved, so that all see the same cache and machine load.
for ((i = 0; i < rounds; i++)); do
    t0=$(now); "$rebuild" "$ham" "$work/rebuilt.ham"
    t1=$(now); cp "$ham" "$work/copied.ham"
    t2=$(now); "$tool" ham check "$ham" > /dev/null
    t3=$(now); "$tool" ham dump "$ham" "$work/dumped.json"
    t4=$(now); "$tool" ham build "$work/dumped.json" "$work/built.ham"
    t5=$(now); python3 -m json.tool "$work/dumped.json" > "$work/pretty.json"
    t6=$(now)
    rebuild_ns=$((rebuild_ns + t1 - t0)); cp_ns=$((cp_ns + t2 - t1)); check_ns=$((check_ns + t3 - t2))
    rebuild_min=$(least "$rebuild_min" $((t1 - t0))); cp_min=$(least "$cp_min" $((t2 - t1)))
    dump_ns=$((dump_ns + t4 - t3)); build_ns=$((build_ns + t5 - t4)); py_ns=$((py_ns + t6 - t5))
done
cmp -s "$ham" "$work/rebuilt.ham" || { echo "rebuilt file differs from the original" >&2; exit 1; }
cmp -s "$ham" "$work/built.ham" || { echo "built file differs from the original" >&2; exit 1; }
awk -v rm="$rebuild_min" -v cm="$cp_min" -v r="$rebuild_ns" -v c="$cp_ns" -v k="$check_ns" -v d="$dump_ns" -v b="$build_ns" -v p="$py_ns" -v n="$rounds" \
    -v z="$(stat -c %s "$ham")" -v j="$(stat -c %s "$work/dumped.json")" 'BEGIN {
    printf "HAM: %d bytes, JSON: %d bytes, %d rounds, ms per run\n", z, j, n
    printf "bench_ham_rebuild (read + write): %7.2f\n", r / n / 1e6
    printf "cp:                               %7.2f\n", c / n / 1e6
    printf "zevtool ham check:                %7.2f\n", k / n / 1e6
    printf "zevtool ham dump:                 %7.2f\n", d / n / 1e6
    printf "zevtool ham build:                %7.2f\n", b / n / 1e6
    printf "python3 -m json.tool:             %7.2f\n", p / n / 1e6
    printf "ratio read + write / cp:          %.2f (fastest runs: %.2f / %.2f ms, %.2f)\n", r / c, rm / 1e6, cm / 1e6, rm / cm
    printf "ratio ham check / cp:             %.2f\n", k / c
    printf "ratio dump + build / json.tool:   %.2f\n", (d + b) / p
}'
