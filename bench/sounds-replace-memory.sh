#!/usr/bin/env bash
# Peak memory of replacing a sound from a 10-minute 44.1 kHz 16-bit stereo WAV (106 MB): the data
# chunk is read and resampled a block at a time, so zevtool's peak stays within twice the two new
# sounds (both rates, 19.8 MB together) plus 16 MiB. Beside it, sox making the same two streams.
source "$(dirname "$0")/sounds-common.sh"
build
need_demo
command -v sox >/dev/null || { echo "sox not installed; benchmark skipped" >&2; exit 0; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not installed; benchmark skipped" >&2; exit 0; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
sox -n -r 44100 -c 2 -b 16 "$WORK/in.wav" synth 600 sine 440 sine 660 vol 0.5
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; } # KiB
ours=$(peak "$TOOL" sound replace "$DEMO/DESCENT2.S22" laser01 "$WORK/in.wav" -o "$WORK/out.s22")
sox22=$(peak sox "$WORK/in.wav" -r 22050 -c 1 -b 8 -e unsigned "$WORK/out22.raw")
sox11=$(peak sox "$WORK/in.wav" -r 11025 -c 1 -b 8 -e unsigned "$WORK/out11.raw")
sounds=$(( ($(stat -c %s "$WORK/out22.raw") + $(stat -c %s "$WORK/out11.raw")) / 1024 ))
limit=$((2 * sounds + 16384))
awk -v o="$ours" -v a="$sox22" -v b="$sox11" -v s="$sounds" -v l="$limit" 'BEGIN {
    printf "peak memory, sound replace from a 10-minute WAV: zevtool %.1f MiB; sox %.1f MiB (22 kHz) + %.1f MiB (11 kHz) = %.1f MiB; ratio %.2f x\n",
        o/1024, a/1024, b/1024, (a+b)/1024, o/(a+b)
    printf "bound: 2 x the two sounds (%.1f MiB) + 16 MiB = %.1f MiB: %s\n", s/1024, l/1024, (o <= l ? "met" : "NOT MET")
}'
