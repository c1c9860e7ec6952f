#!/usr/bin/env bash
# Our GIF encoder and decoder against giflib (EGifPutLine, DGifSlurp) on the same pictures, in one
# run: prints time and size ratios (ours / giflib; below 1 means ours is faster or smaller).
# usage: bench/gif-ratios.sh [REPETITIONS]   (build the bench preset first)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bench="${BENCH_GIF:-$here/build/bench/bench/bench_gif}"
reps="${1:-5}"
[ -x "$bench" ] || { echo "no bench_gif at $bench: cmake --preset bench && cmake --build --preset bench --target bench_gif" >&2; exit 1; }
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_format=json > "$json"
python3 - "$json" <<'PY'
import json, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    case, who = b["run_name"].split("/")
    runs.setdefault(case, {})[who] = b
for case, r in runs.items():
    if "ours" not in r or "giflib" not in r:
        continue
    o, g = r["ours"], r["giflib"]
    line = f"{case:28s} time ours {o['cpu_time']:8.2f} ms, giflib {g['cpu_time']:8.2f} ms, ratio {o['cpu_time'] / g['cpu_time']:.2f}"
    if "bytes" in o:
        line += f"; size ratio {o['bytes'] / g['bytes']:.4f} ({int(o['bytes'])} / {int(g['bytes'])} bytes)"
    print(line)
PY
