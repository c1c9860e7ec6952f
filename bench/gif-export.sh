#!/usr/bin/env bash
# A whole `zevtool pig export` of a PIG to PNG and to GIF against GraphicsMagick converting the same
# number of same-sized BMP files to PNG (`gm convert` once per file, and `gm mogrify` in one go).
# usage: bench/gif-export.sh [PIG] [PALETTE] [ROUNDS]   (build the bench preset first)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tool="${ZEVTOOL:-$here/build/bench/src/tool/zevtool}"
pig="${1:-$here/../shared/realdata/d2demo/D2DEMO.PIG}"
palette="${2:-$here/../shared/realdata/d2demo/D2DEMO.HOG:groupa.256}"
rounds="${3:-3}"
[ -x "$tool" ] || { echo "no zevtool at $tool: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
[ -f "$pig" ] || { echo "no PIG file at $pig" >&2; exit 1; }
command -v gm > /dev/null || { echo "GraphicsMagick's gm is not installed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The BMP files gm converts: the same bitmaps at the same sizes.
"$tool" pig export "$pig" "$work/bmp" --palette "$palette" > /dev/null
count=$(ls "$work/bmp" | wc -l)

now() { date +%s%N; }
png_ns=0; gif_ns=0; gm_ns=0; mog_ns=0
for ((i = 0; i < rounds; i++)); do
    rm -rf "$work/png" "$work/gif" "$work/gm" "$work/mog"
    mkdir -p "$work/gm" "$work/mog"
    t0=$(now); "$tool" pig export "$pig" "$work/png" --format png --palette "$palette" > /dev/null
    t1=$(now); "$tool" pig export "$pig" "$work/gif" --format gif --palette "$palette" > /dev/null
    t2=$(now)
    for f in "$work"/bmp/*.bmp; do
        b=$(basename "$f" .bmp)
        gm convert "$f" "$work/gm/$b.png"
    done
    t3=$(now); (cd "$work/bmp" && gm mogrify -output-directory ../mog -format png ./*.bmp)
    t4=$(now)
    png_ns=$((png_ns + t1 - t0)); gif_ns=$((gif_ns + t2 - t1)); gm_ns=$((gm_ns + t3 - t2)); mog_ns=$((mog_ns + t4 - t3))
done
ours_png=$(du -sb "$work/png" | cut -f1); ours_gif=$(du -sb "$work/gif" | cut -f1); gm_png=$(du -sb "$work/gm" | cut -f1)
awk -v p="$png_ns" -v g="$gif_ns" -v c="$gm_ns" -v m="$mog_ns" -v n="$rounds" -v k="$count" \
    -v sp="$ours_png" -v sg="$ours_gif" -v sc="$gm_png" 'BEGIN {
    printf "%d bitmaps, %d rounds\n", k, n
    printf "zevtool pig export --format png: %8.1f ms  (%d bytes)\n", p / n / 1e6, sp
    printf "zevtool pig export --format gif: %8.1f ms  (%d bytes)\n", g / n / 1e6, sg
    printf "gm convert, one per BMP -> PNG:  %8.1f ms  (%d bytes)\n", c / n / 1e6, sc
    printf "gm mogrify, all BMP -> PNG:      %8.1f ms\n", m / n / 1e6
    printf "time ratio png export / gm convert: %.3f, / gm mogrify: %.3f\n", p / c, p / m
    printf "time ratio gif export / gm convert: %.3f, / gm mogrify: %.3f\n", g / c, g / m
    printf "size ratio png export / gm convert: %.3f\n", sp / sc
}'
