#!/usr/bin/env bash
# The high-quality WAV conversion against sox, side by side in one run (no game data needed):
#   bench/sounds-quality.sh            RUNS=5 for more runs
# 1. Time: `zevtool sound replace --convert quality` of a 10-minute 44.1 kHz 16-bit stereo WAV (both
#    rates, with the pair's rebuild) against `sox in.wav -r 11025 -c 1 -b 8 -e unsigned` and the same
#    at 22 050 Hz; runs interleaved, medians. The classic conversion is shown beside it.
# 2. Alias rejection: one second of a 15 kHz tone at 90 % of full scale taken to 11 025 Hz by the
#    classic conversion, the quality one and sox; the level left around 3 975 Hz (where the tone
#    folds back) in dB below full scale, summed over 21 bins of 1 Hz. Both band-limited ones end at
#    the noise floor of their 8-bit dither.
source "$(dirname "$0")/sounds-common.sh"
RUNS=${RUNS:-3}
if [ ! -x "$TOOL" ]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench --parallel 4 --target zevtool >/dev/null
fi
command -v sox >/dev/null || { echo "sox not installed (scripts/install-deps installs it); benchmark skipped" >&2; exit 0; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$TOOL" sample "$WORK/pair" >/dev/null
S22=$WORK/pair/descent2.s22
sox -n -r 44100 -c 2 -b 16 "$WORK/in.wav" synth 600 sine 440 sine 660 vol 0.5

ms_of() { local t0 t1; t0=$(now_ns); "$@" >/dev/null 2>&1; t1=$(now_ns); echo $(( (t1 - t0) / 1000000 )); }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
quality=() classic=() sox11=() sox22=()
for _ in $(seq "$RUNS"); do
    quality+=("$(ms_of "$TOOL" sound replace "$S22" laser01 "$WORK/in.wav" --convert quality -o "$WORK/q.s22")")
    sox11+=("$(ms_of sox "$WORK/in.wav" -r 11025 -c 1 -b 8 -e unsigned "$WORK/sox11.wav")")
    sox22+=("$(ms_of sox "$WORK/in.wav" -r 22050 -c 1 -b 8 -e unsigned "$WORK/sox22.wav")")
    classic+=("$(ms_of "$TOOL" sound replace "$S22" laser01 "$WORK/in.wav" -o "$WORK/c.s22")")
done
q=$(printf '%s\n' "${quality[@]}" | median)
c=$(printf '%s\n' "${classic[@]}" | median)
s11=$(printf '%s\n' "${sox11[@]}" | median)
s22=$(printf '%s\n' "${sox22[@]}" | median)
echo "10-minute 44.1 kHz stereo WAV, medians of $RUNS interleaved runs:"
printf '  %-52s %8s ms\n' "zevtool sound replace --convert quality (both rates)" "$q" \
    "zevtool sound replace (classic, both rates)" "$c" "sox to 11 025 Hz" "$s11" "sox to 22 050 Hz" "$s22"
awk -v q="$q" -v a="$s11" -v b="$s22" \
    'BEGIN { printf "  quality, both rates, vs sox at both rates: ratio %.2f x (vs sox at 11 025 alone %.2f x, at 22 050 alone %.2f x)\n", q / (a + b), q / a, q / b }'

# Alias rejection on the tone.
sox -n -r 44100 -c 1 -b 16 "$WORK/tone.wav" synth 1 sine 15000 vol 0.9
"$TOOL" sound replace "$S22" laser01 "$WORK/tone.wav" --convert quality -o "$WORK/tq.s22" >/dev/null
"$TOOL" sound replace "$S22" laser01 "$WORK/tone.wav" -o "$WORK/tc.s22" >/dev/null
"$TOOL" sound export "$WORK/tq.s22" "$WORK/tq" --rate 11 laser01 >/dev/null
"$TOOL" sound export "$WORK/tc.s22" "$WORK/tc" --rate 11 laser01 >/dev/null
sox "$WORK/tone.wav" -r 11025 -c 1 -b 8 -e unsigned "$WORK/tsox.wav"
python3 - "$WORK/tc/laser01.wav" "$WORK/tq/laser01.wav" "$WORK/tsox.wav" <<'EOF'
import math, sys, wave
# The energy of the 1 Hz bins from hz - 10 to hz + 10 (Goertzel): one bin alone is as much the
# dither's noise as the alias, and varies by several dB from run to run.
def level(path, hz):
    with wave.open(path) as w:
        rate, data = w.getframerate(), w.readframes(w.getnframes())
    x = [(b - 128) / 128 for b in data]
    total = 0.0
    for f in range(hz - 10, hz + 11):
        coeff, s1, s2 = 2 * math.cos(2 * math.pi * f / rate), 0.0, 0.0
        for v in x:
            s1, s2 = v + coeff * s1 - s2, s1
        total += max(s1 * s1 + s2 * s2 - coeff * s1 * s2, 0.0) * 4 / len(x) ** 2
    return 10 * math.log10(max(total, 1e-30))
names = ["classic", "quality", "sox"]
levels = [level(p, 3975) for p in sys.argv[1:4]]
print("15 kHz tone taken to 11 025 Hz, level left at 3 965-3 985 Hz:")
for n, l in zip(names, levels):
    print(f"  {n:8s} {l:8.1f} dB")
print(f"  quality against classic: {levels[1] - levels[0]:+.1f} dB (goal: -40 or less); "
      f"against sox: {levels[1] - levels[2]:+.1f} dB (goal: 0 or less)")
EOF
