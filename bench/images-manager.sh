#!/usr/bin/env bash
# The Image Manager against plain Qt and the core, side by side in one run (needs ../shared/realdata):
#   bench/images-manager.sh
# 1. The window opened on D2DEMO.PIG (derived lists, first fill, first preview) against a plain
#    QListWidget filled with the same row strings; the window on an empty list shows its controls' share.
# 2. The largest category chosen against the same rows into a plain QListWidget.
# 3. A 5-frame animation previewed against the core decoding the same frames.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BENCH:-build/bench/bench/bench_image_manager}
[ -x "$BIN" ] || { echo "build the bench preset first ($BIN missing)" >&2; exit 1; }
csv=$("$BIN" --benchmark_format=csv --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
      grep '^"BM_.*_median"')
ms() { echo "$csv" | awk -F, -v n="\"$1/" 'index($1, n) == 1 { print $3 }'; }
row() { printf '%-48s %10.3f ms %10.3f ms %8.2f\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)"; }
printf '%-48s %13s %13s %8s\n' "medians of 5" ours peer ratio
row "open on D2DEMO.PIG (vs QListWidget, same rows)" "$(ms BM_OpenManager)" "$(ms BM_PeerOpenList)"
row "  the window's controls alone (empty list)" "$(ms BM_OpenEmptyManager)" "$(ms BM_PeerOpenList)"
row "  the two orderings of the PIG alone" "$(ms BM_DerivedLists)" "$(ms BM_PeerOpenList)"
row "switch to the largest category (vs QListWidget)" "$(ms BM_SwitchToLargest)" "$(ms BM_PeerFillLargest)"
row "5-frame animation preview (vs core decode)" "$(ms BM_AnimationPreview)" "$(ms BM_PeerDecodeFrames)"
