#!/usr/bin/env bash
# Undo's cost on the demo's main PIG, side by side in one run (needs ../shared/realdata):
#   bench/images-undo.sh
# 1. 1 000 Replace-then-undo steps against 1 000 Replaces alone (the import included, as the Image
#    Manager does it), and the bare record change with and without a step (the fixed cost of a step).
# 2. The heap 1 000 kept steps take against the bitmap bytes they hold.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BENCH:-build/bench/bench/bench_images_undo}
[ -x "$BIN" ] || { echo "build the bench preset first ($BIN missing)" >&2; exit 1; }
out=$("$BIN" --benchmark_filter="Replace|Assign" --benchmark_format=csv --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
      grep '_median"')
ms() { echo "$out" | awk -F, -v n="\"$1" 'index($1, n) == 1 { print $3; exit }'; }
row() { printf '%-52s %10.3f ms %10.3f ms %8.2f\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)"; }
printf '%-52s %13s %13s %8s\n' "medians of 5" "with undo" alone ratio
row "1 000 Replace then Undo / 1 000 Replace" "$(ms BM_ReplaceThenUndo)" "$(ms BM_ReplaceAlone)"
row "  the bare record change as a step / alone" "$(ms BM_AssignThenUndo)" "$(ms BM_AssignAlone)"
"$BIN" --benchmark_filter=BM_HistoryMemory 2>/dev/null | grep -o 'BitmapBytes=[^ ]* .*' |
    sed 's/^/history of 1 000 steps: /'
