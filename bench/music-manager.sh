#!/usr/bin/env bash
# The Music Manager against its peers, side by side in one run (needs ../shared/realdata):
#   bench/music-manager.sh
# 1. A line clicked and played until the device has the song's first buffer (after a pause, and
#    while the last song plays), against a minimal SDL program that loads the same MIDI bytes with
#    fluid_player_add_mem, opens a device with the same period and renders its first callback; also
#    against add_mem and one buffer rendered without a device, and the click alone (the song
#    converted and loaded, ready for the device).
# 2. Save WAV... of descent.hmp against `zevtool music render D2DEMO.HOG:descent.hmp`.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BENCH:-build/bench/bench/bench_music_manager}
[ -x "$BIN" ] || { echo "build the bench preset first ($BIN missing)" >&2; exit 1; }
csv=$("$BIN" --benchmark_format=csv 2>/dev/null | grep '^"BM_')
ms() { echo "$csv" | awk -F, -v n="\"$1/" 'index($1, n) == 1 { print $3 }'; }
row() { printf '%-44s %10.3f ms %10.3f ms %8.2f\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)"; }
printf '%-44s %13s %13s %8s\n' "" ours peer ratio
row "line click to first buffer (vs SDL peer)" "$(ms BM_LineClickToFirstBuffer)" "$(ms BM_PeerSdlFirstBuffer)"
row "  clicked while playing (vs SDL peer)" "$(ms BM_LineClickWhilePlaying)" "$(ms BM_PeerSdlFirstBuffer)"
row "line click to first buffer (vs add_mem)" "$(ms BM_LineClickToFirstBuffer)" "$(ms BM_PeerAddMemFirstBuffer)"
row "line click, song ready (vs add_mem)" "$(ms BM_LineClickOnly)" "$(ms BM_PeerAddMemFirstBuffer)"
row "Save WAV descent.hmp (vs zevtool render)" "$(ms BM_SaveWav)" "$(ms BM_ZevtoolRender)"
