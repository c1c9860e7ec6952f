#!/usr/bin/env bash
# The HOG Manager's preview against the same list without it, side by side in one run (needs
# ../shared/realdata): the selection moved down all entries of D2DEMO.HOG by the Down key, and the
# same resting on every row so that each entry is decoded. Repetitions interleaved; medians.
#   bench/hog-preview.sh [REPETITIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BENCH:-build/bench/bench/bench_hog_preview}
[ -x "$BIN" ] || { echo "build the bench preset first ($BIN missing)" >&2; exit 1; }
reps=${1:-15}
csv=$("$BIN" --benchmark_format=csv --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
      --benchmark_report_aggregates_only=true 2>/dev/null | grep '^"BM_')
ms() { echo "$csv" | awk -F, -v n="\"$1/real_time_median\"" '$1 == n { print $3 }'; }
row() { printf '%-40s %10.2f ms %10.2f ms %8.2f\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)"; }
printf '%-40s %13s %13s %8s\n' "" "preview on" "preview off" ratio
row "Down through all entries" "$(ms BM_DownThroughTheList/1)" "$(ms BM_DownThroughTheList/0)"
row "Down, resting on every row" "$(ms BM_RestOnEveryRow/1)" "$(ms BM_RestOnEveryRow/0)"
