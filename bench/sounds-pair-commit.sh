#!/usr/bin/env bash
# The pair commit costs nothing a user would notice: `zevtool sound replace` on the demo pair (both
# files written as scratch files, then put in place together) against the same command of a build
# that wrote the two files one after the other. Both are whole programs.
#   bench/sounds-pair-commit.sh OLD_ZEVTOOL
# OLD_ZEVTOOL: zevtool built from the commit before the pair commit (b8a0ab2), outside the repo:
#   git archive b8a0ab2 | tar -x -C /tmp/old && (cd /tmp/old && cmake --preset bench && \
#     cmake --build --preset bench --target zevtool)   # then /tmp/old/build/bench/src/tool/zevtool
source "$(dirname "$0")/sounds-common.sh"
OLD=${1:?usage: bench/sounds-pair-commit.sh OLD_ZEVTOOL}
build
need_demo
command -v sox >/dev/null || { echo "sox not installed; benchmark skipped" >&2; exit 0; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
sox -n -r 22050 -c 1 -b 8 "$WORK/in.wav" synth 1 sine 440
cp "$DEMO/DESCENT2.S11" "$DEMO/DESCENT2.S22" "$WORK/"
run() { # TOOL: replace laser01 over the copies, as a user would
    "$1" sound replace "$WORK/DESCENT2.S22" laser01 "$WORK/in.wav" >/dev/null
}
run "$TOOL"; run "$OLD" # warm the cache
ours=0 old=0
for _ in $(seq "$RUNS"); do # interleaved, so both see the same machine
    t0=$(now_ns); run "$TOOL"; t1=$(now_ns); run "$OLD"; t2=$(now_ns)
    ours=$((ours + t1 - t0)); old=$((old + t2 - t1))
done
ratio "sound replace on the demo pair, pair commit (ours) vs one file after the other (old)" $ours $old
