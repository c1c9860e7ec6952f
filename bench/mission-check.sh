#!/usr/bin/env bash
# zevtool mission check of a mission of 30 levels, each with a POG and an HXM, against reading the
# same files once with cat > /dev/null (goal: at most 3 x). Whole programs through bench_runs: medians
# of alternating runs. The levels are the demo's, the POGs replace four of the demo PIG's bitmaps at
# their own size, the HXMs replace one robot and two object bitmaps; the mission passes the check.
# usage: bench/mission-check.sh   (build the bench preset first; needs ../shared/realdata/d2demo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench}
demo=${DEMO:-$root/../shared/realdata/d2demo}
rounds=${ROUNDS:-21}
tool=$build/src/tool/zevtool
runs=$build/bench/bench_runs
for b in "$tool" "$runs"; do
    [ -x "$b" ] || { echo "no $b: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
done
[ -f "$demo/D2DEMO.HOG" ] || { echo "no demo files in $demo" >&2; exit 1; }
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
[ -n "${KEEP:-}" ] && echo "kept $work"
mkdir -p "$work/game/missions" "$work/files"
for f in "$demo"/*; do ln -s "$f" "$work/game/"; done
"$tool" hog extract "$demo/D2DEMO.HOG" "$work/demo" d2leva-1.sl2 d2leva-2.sl2 d2leva-3.sl2 >/dev/null

python3 - "$work" "$demo" <<'PY'
import os, struct, sys
work, demo = sys.argv[1], sys.argv[2]
pig = open(os.path.join(demo, 'D2DEMO.PIG'), 'rb').read()
count = struct.unpack_from('<i', pig, 8)[0]
sizes = []
for i in range(count):
    h = pig[12 + 18 * i: 30 + 18 * i]
    w = h[9] + ((h[11] & 0x0f) << 8) + (256 if h[8] & 128 else 0)
    sizes.append((w, h[10] + ((h[11] & 0xf0) << 4)))
# Four 64x64 bitmaps from the middle of the PIG, replaced by bitmaps of the same size.
numbers = [n + 1 for n in range(count // 2, count) if sizes[n] == (64, 64)][:4]
ham = open(os.path.join(demo, 'D2DEMO.HAM'), 'rb').read()
# The first robot's row of the demo's table file: after the textures, sounds, vclips, effects, wall animations.
p = 12
n = struct.unpack_from('<i', ham, p)[0]; p += 4 + n * 22
n = struct.unpack_from('<i', ham, p)[0]; p += 4 + n * 2
for size in (82, 130, 126):
    n = struct.unpack_from('<i', ham, p)[0]; p += 4 + n * size
robot = ham[p + 4: p + 4 + 480]
lines = ['name = Thirty levels', 'type = normal', 'num_levels = 30']
for level in range(1, 31):
    name = 'level%02d' % level
    src = os.path.join(work, 'demo', 'd2leva-%d.sl2' % ((level - 1) % 3 + 1))
    os.link(src, os.path.join(work, 'files', name + '.sl2'))
    lines.append(name + '.sl2')
    head = b'DPOG' + struct.pack('<ii', 1, len(numbers)) + b''.join(struct.pack('<H', n) for n in numbers)
    data = b''
    for k, n in enumerate(numbers):
        head += (b'new%d' % k).ljust(8, b'\0') + bytes([0, 64, 64, 0, 0, 0]) + struct.pack('<i', len(data))
        data += bytes([(level * 7 + k) % 250]) * (64 * 64)
    open(os.path.join(work, 'files', name + '.pog'), 'wb').write(head + data)
    hxm = b'HMX!' + struct.pack('<ii', 1, 1) + struct.pack('<I', 0) + robot
    hxm += struct.pack('<i', 0) + struct.pack('<i', 0)
    hxm += struct.pack('<i', 2) + struct.pack('<Ih', 1, 10) + struct.pack('<Ih', 2, 11) + struct.pack('<i', 0)
    open(os.path.join(work, 'files', name + '.hxm'), 'wb').write(hxm)
open(os.path.join(work, 'game', 'missions', 'thirty.mn2'), 'w', newline='\r\n').write('\n'.join(lines) + '\n')
PY
printf 'DHF' > "$work/empty.hog"
"$tool" hog add "$work/empty.hog" "$work"/files/* -o "$work/game/missions/thirty.hog" >/dev/null
mission=$work/game/missions/thirty.mn2
"$tool" mission check "$mission" | tail -1
"$tool" mission check "$mission" >/dev/null || { echo "the mission does not pass the check" >&2; exit 1; }
# What the check reads: the mission's files, the main HOG, table file and PIG.
read=("$mission" "$work/game/missions/thirty.hog" "$demo/D2DEMO.HOG" "$demo/D2DEMO.HAM" "$demo/D2DEMO.PIG")
echo "== mission check of 30 levels with a POG and an HXM each vs cat > /dev/null of the files it reads" \
     "($(cat "${read[@]}" | wc -c) bytes; goal <= 3 x)"
"$runs" -n "$rounds" -- "$tool" mission check "$mission" -- cat "${read[@]}"
echo "== the same against cat of the mission's own files only ($(cat "${read[@]:0:2}" | wc -c) bytes)"
"$runs" -n "$rounds" -- "$tool" mission check "$mission" -- cat "${read[@]:0:2}"
