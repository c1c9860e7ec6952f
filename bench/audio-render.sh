#!/usr/bin/env bash
# `zevtool music render` against Debian's fluidsynth on the same MIDI files and soundfont:
#   bench/audio-render.sh [SONG.mid ...]
# Without arguments, the demo's songs are converted to MIDI first (needs ../shared/realdata).
# Prints the best of $RUNS wall-clock times of each side, their ratio (ours / fluidsynth) and the
# ratio per second of audio written (fluidsynth lets the last notes ring on for a few seconds; we
# end at the song's last event).
set -euo pipefail
cd "$(dirname "$0")/.."
TOOL=${ZEVTOOL:-build/bench/src/tool/zevtool}
SF=${SOUNDFONT:-/usr/share/sounds/sf2/default-GM.sf2}
RUNS=${RUNS:-3}
[ -x "$TOOL" ] || { echo "build the bench preset first ($TOOL missing)" >&2; exit 1; }
command -v fluidsynth >/dev/null || { echo "fluidsynth is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

songs=("$@")
if [ ${#songs[@]} -eq 0 ]; then
  hog=../shared/realdata/d2demo/D2DEMO.HOG
  [ -f "$hog" ] || { echo "no songs given and $hog is absent" >&2; exit 1; }
  while read -r entry; do
    mid="$work/${entry//./_}.mid" # descent.hmp and descent.hmq both
    "$TOOL" music tomidi "$hog:$entry" "$mid" >/dev/null
    songs+=("$mid")
  done < <("$TOOL" hog list "$hog" | awk '{print $1}' | grep -i '\.hm[pq]$')
fi

best() { # best wall time in seconds of running "$@" $RUNS times
  local b=""
  for _ in $(seq "$RUNS"); do
    local s e t
    s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc -l)" = 1 ]; then b=$t; fi
  done
  echo "$b"
}

printf '%-16s %9s %9s %9s %9s %7s %9s\n' song ours_s fs_s ours_len fs_len ratio per_audio
tot_o=0; tot_f=0
for song in "${songs[@]}"; do
  o=$(best nice -n 10 "$TOOL" music render "$song" "$work/ours.wav" --soundfont "$SF")
  f=$(best nice -n 10 fluidsynth -F "$work/fs.wav" -r 44100 -ni "$SF" "$song")
  ol=$(sox --i -D "$work/ours.wav"); fl=$(sox --i -D "$work/fs.wav")
  printf '%-16s %9.3f %9.3f %9.2f %9.2f %7.2f %9.2f\n' "$(basename "$song")" "$o" "$f" "$ol" "$fl" \
    "$(echo "$o / $f" | bc -l)" "$(echo "($o / $ol) / ($f / $fl)" | bc -l)"
  tot_o=$(echo "$tot_o + $o" | bc -l); tot_f=$(echo "$tot_f + $f" | bc -l)
done
printf '%-16s %9.3f %9.3f %9s %9s %7.2f\n' total "$tot_o" "$tot_f" "" "" "$(echo "$tot_o / $tot_f" | bc -l)"
