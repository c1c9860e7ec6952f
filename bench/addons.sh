#!/usr/bin/env bash
# Mission packaging against its peers, side by side in one run (whole programs through bench_runs:
# medians of alternating runs):
#   dxa create of the demo HOG's entries vs zip -q -r of the same files (goal <= 1.2 x)
#   music pack --format ogg of the demo's songs vs music render of each followed by oggenc (goal <= 1.0 x)
# Needs the bench preset built, ../shared/realdata/d2demo, zip and oggenc (vorbis-tools).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench}
demo=${DEMO:-$root/../shared/realdata/d2demo}
rounds=${ROUNDS:-11}
tool=$build/src/tool/zevtool
runs=$build/bench/bench_runs
for b in "$tool" "$runs"; do
    [ -x "$b" ] || { echo "no $b: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
done
for p in zip oggenc; do
    command -v "$p" >/dev/null || { echo "no $p: apt-get install zip vorbis-tools" >&2; exit 1; }
done
[ -f "$demo/D2DEMO.HOG" ] || { echo "no demo files in $demo" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$demo/D2DEMO.HOG" descent2.hog
chmod u+w descent2.hog
"$tool" hog extract descent2.hog entries >/dev/null

echo "== dxa create of the demo HOG's $(ls entries | wc -l) entries vs zip -q -r (goal <= 1.2 x)"
"$runs" -n "$rounds" -- "$tool" dxa create ours.dxa entries -- sh -c 'rm -f peer.zip; zip -q -r peer.zip entries'

# The songs the demo's song list names, each rendered and encoded one after the other by the peer.
songs=$(tr -d '\r' < entries/descent.sng | awk 'NF {print $1}' | sort -u | while read -r s; do if [ -f "entries/$s" ]; then echo "$s"; fi; done)
cat > peer.sh <<PEER
set -e
for s in $(echo $songs); do
    "$tool" music render descent2.hog:\$s \$s.wav >/dev/null
    oggenc -Q -q 5 \$s.wav -o \$s.ogg
done
PEER
echo "== music pack --format ogg of the demo's $(echo $songs | wc -w) songs vs music render + oggenc of each (goal <= 1.0 x)"
"$runs" -n "${MUSIC_ROUNDS:-3}" -- sh -c "cp descent2.hog packed.hog && chmod u+w packed.hog && '$tool' music pack packed.hog --quiet >/dev/null" -- sh peer.sh
