#!/usr/bin/env bash
# NearestGameColour over a 640 x 480 24-bit picture against GraphicsMagick's
# `gm convert in.bmp +dither -map palette.bmp out.bmp`, on the same picture and the demo's palette.
# Both sides do the whole job: read the 24-bit BMP, match every pixel to the palette, write an 8-bit BMP.
# Usage: bench/images-match.sh [RUNS]   (needs the bench build: cmake --preset bench && cmake --build --preset bench)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
bin=build/bench/bench/bench_images_match
hog=../shared/realdata/d2demo/D2DEMO.HOG
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -x "$bin" ] || { echo "build the bench preset first" >&2; exit 1; }
[ -f "$hog" ] || { echo "D2DEMO.HOG not found" >&2; exit 1; }

# The palette: entry groupa.256 of the HOG (6-bit values), and as a 256-pixel picture for gm.
python3 - "$hog" "$work" <<'PY'
import struct, sys
hog, work = sys.argv[1], sys.argv[2]
b = open(hog, 'rb').read(); p = 3; pal = None
while p < len(b):
    name = b[p:p+13].split(b'\0')[0].decode(); size = struct.unpack('<I', b[p+13:p+17])[0]; p += 17
    if name.upper() == 'GROUPA.256': pal = b[p:p+768]; break
    p += size
open(work + '/palette.256', 'wb').write(pal)
row = b''.join(bytes([4*pal[3*i+2], 4*pal[3*i+1], 4*pal[3*i]]) for i in range(256))
hdr = b'BM' + struct.pack('<IHHI', 54 + len(row), 0, 0, 54) + struct.pack('<IiiHHIIiiII', 40, 256, 1, 1, 24, 0, len(row), 0, 0, 0, 0)
open(work + '/palette.bmp', 'wb').write(hdr + row)
PY
# A picture of many colours: GraphicsMagick's plasma.
gm convert -size 640x480 plasma:fractal -type TrueColor "$work/in.bmp"

time_runs() { # command...
    local start end
    start=$(date +%s.%N)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
    end=$(date +%s.%N)
    echo "($end - $start) / $runs" | bc -l
}
ours=$(time_runs "$bin" "$work/in.bmp" "$work/palette.256" "$work/ours.bmp")
# One thread each (ours has one), and an uncompressed 8-bit BMP as ours writes.
peer=$(OMP_NUM_THREADS=1 time_runs gm convert "$work/in.bmp" +dither -map "$work/palette.bmp" -type Palette -compress None "$work/peer.bmp")
printf 'NearestGameColour 640x480 (read, match, write): %.1f ms per picture\n' "$(echo "$ours * 1000" | bc -l)"
printf 'gm convert +dither -map (same work):            %.1f ms per picture\n' "$(echo "$peer * 1000" | bc -l)"
printf 'ratio ours / gm: %.2f\n' "$(echo "$ours / $peer" | bc -l)"
# How far the two results agree (the same nearest colour, up to ties and gm's own colour distance).
python3 - "$work/ours.bmp" "$work/peer.bmp" <<'PY'
import struct, sys
def pixels(f):
    b = open(f, 'rb').read(); off, = struct.unpack('<I', b[10:14]); w, h = struct.unpack('<ii', b[18:26]); bits, = struct.unpack('<H', b[28:30])
    ncol, = struct.unpack('<I', b[46:50]); ncol = ncol or (1 << bits)
    pal = [tuple(b[54+4*i:54+4*i+3]) for i in range(ncol)]; row = (w * bits + 31) // 32 * 4
    return [pal[b[off + y*row + x]] for y in range(h) for x in range(w)]
a, b = pixels(sys.argv[1]), pixels(sys.argv[2])
same = sum(1 for x, y in zip(a, b) if x == y)
print('pixels of the same colour in both results: %.1f%%' % (100.0 * same / len(a)))
PY
