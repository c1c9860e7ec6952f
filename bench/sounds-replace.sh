#!/usr/bin/env bash
# Replacing a sound (both rates) from a 10-minute 44.1 kHz 16-bit stereo WAV, against sox making the
# same two 8-bit unsigned mono streams.
source "$(dirname "$0")/sounds-common.sh"
RUNS=${RUNS:-3}
build
need_demo
command -v sox >/dev/null || { echo "sox not installed; benchmark skipped" >&2; exit 0; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
sox -n -r 44100 -c 2 -b 16 "$WORK/in.wav" synth 600 sine 440 sine 660 vol 0.5
ours=0
for _ in $(seq "$RUNS"); do
    t0=$(now_ns); "$TOOL" sound replace "$DEMO/DESCENT2.S22" laser01 "$WORK/in.wav" -o "$WORK/out.s22" >/dev/null; t1=$(now_ns)
    ours=$((ours + t1 - t0))
done
peer=0
for _ in $(seq "$RUNS"); do
    t0=$(now_ns)
    sox "$WORK/in.wav" -r 22050 -c 1 -b 8 -e unsigned "$WORK/out22.raw"
    sox "$WORK/in.wav" -r 11025 -c 1 -b 8 -e unsigned "$WORK/out11.raw"
    t1=$(now_ns)
    peer=$((peer + t1 - t0))
done
ratio "replace from a 10-minute WAV (zevtool, with the rebuild) vs sox twice" $ours $peer
