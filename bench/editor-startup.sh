#!/usr/bin/env bash
# Start-up of the editor with the demo main files configured against none configured: time until
# the main window is shown and resident memory, median of RUNS runs each, and their ratios.
#   bench/editor-startup.sh [RUNS]      (needs ../shared/realdata/d2demo)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
demo=../shared/realdata/d2demo
[ -f "$demo/D2DEMO.HOG" ] || { echo "no demo files in $demo" >&2; exit 1; }
cmake --preset bench >/dev/null
cmake --build --preset bench --parallel "${ZEV_JOBS:-4}" --target zev2_startup_probe zev2dat >/dev/null
probe=build/bench/bench/zev2_startup_probe
program=build/bench/src/editor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/demo" "$work/none"
cp "$demo/D2DEMO.HOG" "$work/game/descent2.hog"
cp "$demo/D2DEMO.PIG" "$work/game/groupa.pig"
cp "$demo/DESCENT2.S11" "$work/game/descent2.s11"
cp "$demo/DESCENT2.S22" "$work/game/descent2.s22"
printf '[Descent Files]\nMainHOG=%s\n' "$work/game/descent2.hog" > "$work/demo/zev2.ini"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
measure() { # config -> "ms kib"
  local ms=() kib=()
  for _ in $(seq 1 "$runs"); do
    rm -f "$work/none/zev2.ini"
    out=$("$probe" "$work/$1/zev2.ini" "$program")
    ms+=("$(sed -n 's/.*startup_ms=\([0-9.]*\).*/\1/p' <<<"$out")")
    kib+=("$(sed -n 's/.*rss_kib=\([0-9]*\).*/\1/p' <<<"$out")")
  done
  echo "$(printf '%s\n' "${ms[@]}" | median) $(printf '%s\n' "${kib[@]}" | median)"
}
read -r none_ms none_kib < <(measure none)
read -r demo_ms demo_kib < <(measure demo)
echo "none configured: ${none_ms} ms, ${none_kib} KiB resident (median of $runs)"
echo "demo configured: ${demo_ms} ms, ${demo_kib} KiB resident (median of $runs)"
awk -v a="$demo_ms" -v b="$none_ms" -v c="$demo_kib" -v d="$none_kib" \
  'BEGIN { printf "time ratio demo/none: %.2f x; memory: %+.1f MB (ratio %.2f x)\n", a/b, (c-d)/1024, c/d }'
