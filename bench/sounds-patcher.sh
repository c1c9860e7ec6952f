#!/usr/bin/env bash
# zev2ptch applying a three-sound patch to the demo pair, against cp of the two files.
source "$(dirname "$0")/sounds-common.sh"
build
need_demo
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/src" "$WORK/game" "$WORK/copy"
cp "$DEMO/DESCENT2.S11" "$DEMO/DESCENT2.S22" "$WORK/src/"
chmod u+w "$WORK/src/"*
for n in laser01 robot01 count05; do "$TOOL" sound volume "$WORK/src/DESCENT2.S22" $n 50 >/dev/null; done
"$TOOL" patch make "$WORK/game/three.zev" "$WORK/src/DESCENT2.S22" laser01 robot01 count05 >/dev/null
cp "$DEMO/DESCENT2.S11" "$DEMO/DESCENT2.S22" "$WORK/game/"
chmod u+w "$WORK/game/"*
cd "$WORK/game"
ours=0
for _ in $(seq "$RUNS"); do
    rm -f DESCENT2.S1~ DESCENT2.S2~
    t0=$(now_ns); "$PATCHER" three >/dev/null; t1=$(now_ns)
    ours=$((ours + t1 - t0))
done
peer=0
for _ in $(seq "$RUNS"); do
    rm -f "$WORK/copy/"*
    t0=$(now_ns); cp DESCENT2.S11 DESCENT2.S22 "$WORK/copy/"; t1=$(now_ns)
    peer=$((peer + t1 - t0))
done
ratio "zev2ptch vs cp of the pair" $ours $peer
