#!/usr/bin/env bash
# Peak memory of `zevtool music render` against `fluidsynth -F` on the same song and soundfont:
# the WAV is written a block at a time as it is made, so the peak stays within fluidsynth's plus
# 8 MiB however long the song (here a 10-minute song: 106 MB of WAV).
#   bench/audio-render-memory.sh [SONG.mid]
set -euo pipefail
cd "$(dirname "$0")/.."
TOOL=${ZEVTOOL:-build/bench/src/tool/zevtool}
SF=${SOUNDFONT:-/usr/share/sounds/sf2/default-GM.sf2}
[ -x "$TOOL" ] || { echo "build the bench preset first ($TOOL missing)" >&2; exit 1; }
command -v fluidsynth >/dev/null || { echo "fluidsynth is not installed" >&2; exit 0; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not installed; benchmark skipped" >&2; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
song=${1:-}
if [ -z "$song" ]; then
    # One note a second on channel 1 for ten minutes, made here byte by byte: format 0, 96 ticks a
    # quarter at 120 bpm, so 192 ticks a second.
    song="$work/long.mid"
    python3 - "$song" <<'PY'
import struct, sys
def var(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)
track = bytearray()
for i in range(600):
    track += var(0 if i == 0 else 96) + bytes([0x90, 60 + i % 12, 90])
    track += var(96) + bytes([0x80, 60 + i % 12, 0])
track += var(0) + bytes([0xFF, 0x2F, 0x00])
data = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)
open(sys.argv[1], "wb").write(data)
PY
fi
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; } # KiB
ours=$(peak "$TOOL" music render "$song" "$work/ours.wav" --soundfont "$SF")
peer=$(peak fluidsynth -ni -g 1 -F "$work/peer.wav" -r 44100 "$SF" "$song")
awk -v o="$ours" -v p="$peer" -v w="$(stat -c %s "$work/ours.wav")" 'BEGIN {
    printf "peak memory, music render of a %.0f MB WAV: zevtool %.1f MiB, fluidsynth -F %.1f MiB, ratio %.2f x\n",
        w/1e6, o/1024, p/1024, o/p
    printf "bound: fluidsynth + 8 MiB = %.1f MiB: %s\n", p/1024 + 8, (o <= p + 8192 ? "met" : "NOT MET")
}'
