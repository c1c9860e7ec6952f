#!/usr/bin/env bash
# Colour reduction onto the demo's palette: every rule of `zevtool image quantize` against
# GraphicsMagick's `gm convert -map` (with +dither and with -dither) on the same palette and the same
# true-colour pictures: gradients made here and the photographs of Debian's scikit-image package
# (fetched with apt-get download into a scratch folder, never installed), each scaled to 64 x 64 and
# 320 x 200. Quality: mean CIEDE2000 against the source, as seen through a small blur and pixel by
# pixel. Speed: the whole job (read PNG, match, write paletted PNG) per picture, one thread each.
# Usage: bench/images-quality.sh [RUNS]   (needs the bench build: cmake --preset bench && cmake --build --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
tool=build/bench/src/tool/zevtool
measure=build/bench/bench/bench_images_quality
hog=../shared/realdata/d2demo/D2DEMO.HOG
work=${ZEV_BENCH_WORK:-$(mktemp -d)}
[ -n "${ZEV_BENCH_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
[ -x "$tool" ] && [ -x "$measure" ] || { echo "build the bench preset first" >&2; exit 1; }
[ -f "$hog" ] || { echo "D2DEMO.HOG not found" >&2; exit 1; }
mkdir -p "$work/src" "$work/out"

# The palette as a 256-pixel picture for gm, in the 8-bit form the game's 6-bit values take (x 4).
python3 - "$hog" "$work" <<'PY'
import struct, sys, zlib
hog, work = sys.argv[1], sys.argv[2]
b = open(hog, 'rb').read(); p = 3; pal = None
while p < len(b):
    name = b[p:p+13].split(b'\0')[0].decode(); size = struct.unpack('<I', b[p+13:p+17])[0]; p += 17
    if name.upper() == 'GROUPA.256': pal = b[p:p+768]; break
    p += size
# Colours 254 and 255 are see-through and transparent: no colour match may give them.
raw = b'\0' + bytes(4 * v for v in pal[:3 * 254])
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 254, 1, 8, 2, 0, 0, 0)) + \
      chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
open(work + '/palette.png', 'wb').write(png)
PY

# Pictures: gradients, and the photographs.
if [ ! -d "$work/deb" ]; then
    mkdir -p "$work/deb"
    (cd "$work/deb" && apt-get download python3-skimage >/dev/null 2>&1 && dpkg-deb -x python3-skimage_*.deb x) ||
        echo "(python3-skimage could not be fetched: gradients only)" >&2
fi
data=$(find "$work/deb" -type d -path '*skimage/data' 2>/dev/null | head -1)
gm convert -size 320x200 gradient:red-blue "$work/src/grad-rb.png"
gm convert -size 320x200 gradient:black-white "$work/src/grad-grey.png"
gm convert -size 320x200 gradient:'#203040'-'#f0c080' "$work/src/grad-warm.png"
for photo in astronaut chelsea coffee rocket motorcycle_left hubble_deep_field; do
    for ext in png jpg; do
        [ -n "$data" ] && [ -f "$data/$photo.$ext" ] && gm convert "$data/$photo.$ext" -type TrueColor "$work/src/$photo.png"
    done
done
for f in "$work"/src/*.png; do
    stem=$(basename "$f" .png)
    case $stem in *-64|*-320) continue ;; esac
    gm convert "$f" -resize '64x64!' -type TrueColor "$work/src/$stem-64.png"
    gm convert "$f" -resize '320x200!' -type TrueColor "$work/src/$stem-320.png"
    rm "$f"
done

rules=("nearest none" "nearest ordered" "nearest floyd-steinberg" "perceptual none" "perceptual ordered" "perceptual floyd-steinberg")
peers=("+dither" "-dither")
now() { date +%s.%N; }
# Sums by group ("all", the size, gradient or photograph) and method.
declare -A seen plain secs count
add() { # group key seen pixel seconds
    seen["$1|$2"]=$(echo "${seen["$1|$2"]:-0} + $3" | bc -l); plain["$1|$2"]=$(echo "${plain["$1|$2"]:-0} + $4" | bc -l)
    secs["$1|$2"]=$(echo "${secs["$1|$2"]:-0} + $5" | bc -l)
}
for f in "$work"/src/*.png; do
    stem=$(basename "$f" .png)
    case $stem in grad-*) kind=gradients ;; *) kind=photographs ;; esac
    groups=("all" "${stem##*-} wide" "$kind")
    for g in "${groups[@]}"; do count[$g]=$((${count[$g]:-0} + 1)); done
    for r in "${rules[@]}" "${peers[@]}"; do
        set -- $r
        if [ "$#" = 2 ]; then
            key="ours $1 $2"; out="$work/out/$stem-$1-$2.png"
            t0=$(now); for ((i = 0; i < runs; i++)); do "$tool" image quantize "$f" "$out" --palette "$hog" --match "$1" --dither "$2" >/dev/null; done; t1=$(now)
        else
            key="gm -map $1"; out="$work/out/$stem-gm$1.png"
            t0=$(now); for ((i = 0; i < runs; i++)); do OMP_NUM_THREADS=1 gm convert "$f" "$1" -map "$work/palette.png" "$out" 2>/dev/null; done; t1=$(now)
        fi
        read -r s p < <("$measure" "$f" "$out")
        for g in "${groups[@]}"; do add "$g" "$key" "$s" "$p" "$(echo "($t1 - $t0) / $runs" | bc -l)"; done
    done
done
for g in "all" "64 wide" "320 wide" "gradients" "photographs"; do
    n=${count[$g]:-0}; [ "$n" -gt 0 ] || continue
    echo "$g: $n pictures; mean CIEDE2000 as seen (3x3 blur) and pixel by pixel; mean time per picture (read, match, write)"
    printf '  %-34s %8s %8s %10s\n' rule seen pixel 'ms/pic'
    for key in "ours nearest none" "ours nearest ordered" "ours nearest floyd-steinberg" "ours perceptual none" \
               "ours perceptual ordered" "ours perceptual floyd-steinberg" "gm -map +dither" "gm -map -dither"; do
        printf '  %-34s %8.3f %8.3f %10.1f\n' "$key" "$(echo "${seen["$g|$key"]} / $n" | bc -l)" \
            "$(echo "${plain["$g|$key"]} / $n" | bc -l)" "$(echo "${secs["$g|$key"]} * 1000 / $n" | bc -l)"
    done
done
# In the process, the matching alone on a 640 x 480 photograph, against the plain rule.
photo=$(ls "$work"/src/astronaut-320.png 2>/dev/null || ls "$work"/src/*-320.png | head -1)
gm convert "$photo" -resize '640x480!' -type TrueColor "$work/big.png" 2>/dev/null
python3 - "$hog" "$work/palette.256" <<'PY'
import struct, sys
b = open(sys.argv[1], 'rb').read(); p = 3
while p < len(b):
    name = b[p:p+13].split(b'\0')[0].decode(); size = struct.unpack('<I', b[p+13:p+17])[0]; p += 17
    if name.upper() == 'GROUPA.256': open(sys.argv[2], 'wb').write(b[p:p+768]); break
    p += size
PY
echo "matching alone, 640 x 480 ($(basename "$photo" -320.png)):"
build/bench/bench/bench_images_rules "$work/big.png" "$work/palette.256" "$runs" | sed 's/^/  /'
