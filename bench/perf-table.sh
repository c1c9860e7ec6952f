#!/usr/bin/env bash
# The performance table, row by row: ours, the peer and the ratio, measured side by side in one run
# (whole programs through bench_runs: medians of alternating runs, peak resident memory).
#   bench/perf-table.sh [ROW...]     rows: startup editor hog-rebuild pig-rebuild pig-rebuild-tmpfs
#                                          replace-ways sound-rebuild big-hog hog-list hog-add hog-add-peer hog-extract
#                                          codec sound-replace render export-png
# ROUNDS (default 31) sets the alternating runs per row; BIG_ROUNDS (default 11) those of the 2 GB
# archive; EXTRACT_SIZES (default "2000 8000 32000") the archives of 1 kB entries the extraction
# row grows through, EXTRACT_ROUNDS (default 5) its runs at each; ADD_FILES (default 100000) the files
# of the hog-add-peer row. Needs the bench preset built and ../shared/realdata/d2demo. The 2 GB archive is made in
# a temporary folder under TMPDIR (/tmp) and removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD:-$root/build/bench}" && pwd)
demo=${DEMO:-$root/../shared/realdata/d2demo}
rounds=${ROUNDS:-31}
big_rounds=${BIG_ROUNDS:-11}
tool=$build/src/tool/zevtool
runs=$build/bench/bench_runs
for b in "$tool" "$runs"; do
    [ -x "$b" ] || { echo "no $b: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }
done
[ -f "$demo/D2DEMO.HOG" ] || { echo "no demo files in $demo" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$demo/D2DEMO.HOG" descent2.hog
cp "$demo/D2DEMO.PIG" groupa.pig
cp "$demo/DESCENT2.S11" descent2.s11
cp "$demo/DESCENT2.S22" descent2.s22

# side ROW-NAME [-n N] -- OURS... -- PEER...: bench_runs' report, then the row's figures kept in
# $ours_ms $peer_ms $ours_kib $peer_kib.
side() {
    local name=$1
    shift
    echo "== $name"
    local out
    out=$("$runs" "$@")
    grep -v '^medians' <<<"$out"
    read -r ours_ms peer_ms ours_kib peer_kib < <(awk '/^medians/ {print $3, $4, $6, $7}' <<<"$out")
}
ratio_line() { # TEXT A B: "TEXT: A / B = ratio"
    awk -v t="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%s: %.3f / %.3f = %.2f x\n", t, a, b, a / b }'
}
same() { cmp -s "$1" "$2" || { echo "$2 differs from $1" >&2; exit 1; }; }

row_startup() {
    side "zevtool help vs /bin/true (goal <= 3 x)" -n "$rounds" -- "$tool" help -- /bin/true
}

row_editor() {
    local probe=$build/bench/zev2_startup_probe empty=$build/bench/bench_empty_window
    [ -x "$probe" ] && [ -x "$empty" ] || { echo "== editor: not built (no editor)"; return; }
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    mkdir -p editor/demo editor/none
    printf '[Descent Files]\nMainHOG=%s\n' "$work/descent2.hog" > editor/demo/zev2.ini
    side "editor start-up, demo files configured, window shown, whole process vs an empty Qt main window (goal <= 1.3 x)" \
        -n "$rounds" -- "$probe" "$work/editor/demo/zev2.ini" "$build/src/editor" -- "$empty"
    side "the same against an empty Qt main window with one menu (so that it draws text, as the editor does)" \
        -n "$rounds" -- "$probe" "$work/editor/demo/zev2.ini" "$build/src/editor" -- "$empty" --menu
    # Without game files every start-up dialog is answered with Cancel; the settings file stays absent.
    side "editor start-up, no game files configured vs an empty Qt main window" \
        -n "$rounds" -- "$probe" "$work/editor/none/zev2.ini" "$build/src/editor" -- "$empty"
}

row_hog_rebuild() {
    side "zevtool hog rebuild D2DEMO.HOG vs cp (goal <= 1.5 x)" -n "$rounds" \
        -- "$tool" hog rebuild descent2.hog rebuilt.hog -- cp descent2.hog copied.hog
    same descent2.hog rebuilt.hog
}

row_pig_rebuild() {
    side "zevtool pig rebuild D2DEMO.PIG vs cp (goal <= 1.3 x)" -n "$rounds" \
        -- "$tool" pig rebuild groupa.pig rebuilt.pig -- cp groupa.pig copied.pig
    same groupa.pig rebuilt.pig
}

# The same on tmpfs (SHM, default /dev/shm), where no rename makes the file system write anything out.
row_pig_rebuild_tmpfs() {
    local shm=${SHM:-/dev/shm}
    [ -d "$shm" ] && [ -w "$shm" ] || { echo "== pig rebuild on tmpfs: no $shm"; return; }
    local at
    at=$(mktemp -d -p "$shm")
    cp groupa.pig "$at/"
    side "zevtool pig rebuild D2DEMO.PIG vs cp, on tmpfs (goal <= 1.3 x)" -n "$rounds" \
        -- "$tool" pig rebuild "$at/groupa.pig" "$at/rebuilt.pig" -- cp "$at/groupa.pig" "$at/copied.pig"
    same "$at/groupa.pig" "$at/rebuilt.pig"
    rm -rf "$at"
}

# What each way of replacing a file of the demo PIG's size costs against a truncate, here and on tmpfs.
row_replace_ways() {
    local b=$build/bench/bench_replace_ways shm=${SHM:-/dev/shm}
    [ -x "$b" ] || { echo "== replace ways: not built"; return; }
    local size
    size=$(stat -c %s groupa.pig)
    mkdir -p ways
    echo "== ways of replacing a $size-byte file, $(df --output=fstype . | tail -1)"
    "$b" ways "$size" "$rounds"
    if [ -d "$shm" ] && [ -w "$shm" ]; then
        local at
        at=$(mktemp -d -p "$shm")
        echo "== the same on tmpfs"
        "$b" "$at" "$size" "$rounds"
        rm -rf "$at"
    fi
    rm -rf ways
}

row_sound_rebuild() {
    mkdir -p snd-ours snd-cp
    side "zevtool sound rebuild of the pair vs cp of both files (goal <= 1.5 x)" -n "$rounds" \
        -- "$tool" sound rebuild descent2.s22 snd-ours/descent2.s22 -- cp descent2.s11 descent2.s22 snd-cp/
    same descent2.s11 snd-ours/descent2.s11
    same descent2.s22 snd-ours/descent2.s22
}

big_hog() {
    [ -f big.hog ] && return
    local maker=$build/bench/bench_make_hog
    [ -x "$maker" ] || { echo "no $maker" >&2; exit 1; }
    "$maker" big.hog 200000 2000000000
}

row_big_hog() {
    big_hog
    side "rebuild of a 2 GB HOG of 200 000 entries vs cp (goal <= 1.1 x)" -n "$big_rounds" \
        -- "$tool" hog rebuild big.hog big-rebuilt.hog -- cp big.hog big-copied.hog
    same big.hog big-rebuilt.hog
    rm -f big-rebuilt.hog big-copied.hog
}

row_hog_list() {
    big_hog
    command -v strace >/dev/null || { echo "== hog list bytes read: strace is not installed"; return; }
    echo "== hog list of the 2 GB archive: bytes read (goal: the directory only, 17 bytes an entry)"
    strace -f -qq -e trace=read,pread64,readv,preadv,preadv2 -o hoglist.trace "$tool" hog list big.hog > /dev/null
    local size entries
    size=$(stat -c %s big.hog)
    entries=$("$tool" hog list big.hog | wc -l)
    awk -v size="$size" -v n="$entries" '
        / = [0-9]+$/ { total += $NF; calls++ }
        END {
            dir = 3 + 17 * n
            printf "ours: %d bytes read in %d calls (of an archive of %d bytes, %d entries)\n", total, calls, size, n
            printf "peer: the directory, %d bytes\n", dir
            printf "ratio: %.3f x the directory, %.5f of the file\n", total / dir, total / size
        }' hoglist.trace
    rm -f hoglist.trace
}

row_hog_add() {
    mkdir -p add
    for ((i = 0; i < 50000; i++)); do printf '%d\n' "$i" > "add/f$i.txt"; done
    local many=() few=()
    for ((i = 0; i < 50000; i++)); do many+=("add/f$i.txt"); done
    for ((i = 0; i < 5000; i++)); do few+=("add/f$i.txt"); done
    side "hog add of 50 000 files vs of 5 000 files (goal: 50 000 <= 2 x 10 x 5 000)" -n "$rounds" \
        -- "$tool" hog add descent2.hog "${many[@]}" -o added-many.hog -- "$tool" hog add descent2.hog "${few[@]}" -o added-few.hog
    ratio_line "50 000 files against 10 x 5 000 (1 = linear, 10 = quadratic)" "$ours_ms" "$(awk -v p="$peer_ms" 'BEGIN {print 10 * p}')"
    rm -rf add added-many.hog added-few.hog
}

row_hog_add_peer() {
    local n=${ADD_FILES:-100000}
    mkdir -p a
    # Short names, so that 100 000 of them fit on one command line.
    (cd a && for ((i = 0; i < n; i++)); do printf 'file %d\n' "$i" > "$i"; done)
    local files=()
    for ((i = 0; i < n; i++)); do files+=("a/$i"); done
    printf '%s\n' "${files[@]}" > add.list
    # The names reach each program through a shell, so that the two lists never share one command line.
    side "hog add of $n files vs a Python script appending them (goal <= 0.8 x)" -n "${ADD_ROUNDS:-5}" \
        -- sh -c 'exec "$0" hog add descent2.hog $(cat add.list) -o added-ours.hog' "$tool" \
        -- sh -c 'exec python3 "$0" descent2.hog added-peer.hog $(cat add.list)' "$root/bench/peers/hog-add.py"
    same added-peer.hog added-ours.hog
    if command -v strace >/dev/null; then
        strace -f -qq -c -o add.calls "$tool" hog add descent2.hog "${files[@]:0:1000}" -o added-ours.hog > /dev/null
        strace -f -qq -c -o add-peer.calls python3 "$root/bench/peers/hog-add.py" descent2.hog added-peer.hog "${files[@]:0:1000}"
        for who in ours peer; do
            local f=add.calls
            [ $who = peer ] && f=add-peer.calls
            awk -v who=$who '$NF ~ /^[a-z_0-9]+$/ && $NF != "total" && $4 ~ /^[0-9]+$/ { n += $4; if ($NF ~ /stat/) st += $4 }
                             END { printf "%s: %d system calls for 1 000 files (%d of them stat or fstat)\n", who, n, st }' "$f"
        done
        rm -f add.calls add-peer.calls
    fi
    rm -rf a add.list added-ours.hog added-peer.hog
}

# Each run extracts into a new folder (made by mktemp, so both sides pay the same), then once more
# over the files of the run before, as a user extracting again does: there ext4 writes out a file
# truncated and written again when it is closed, so the Python peer and cp pay that, and ours,
# which links new files in place, does not.
row_hog_extract() {
    local sizes=(${EXTRACT_SIZES:-2000 8000 32000}) maker=$build/bench/bench_make_hog points=()
    local into='d=$(mktemp -d -p fresh) && exec "$@" "$d"'
    mkdir -p fresh
    "$tool" hog extract descent2.hog ex > /dev/null
    side "hog extract of the demo HOG vs cp of the same files, each into a new folder (goal <= 1.3 x)" -n "$rounds" \
        -- sh -c "$into" sh "$tool" hog extract descent2.hog -- sh -c "$into" sh cp -r ex/.
    side "the same over the files of the run before" -n "$rounds" \
        -- "$tool" hog extract descent2.hog ex-ours -- sh -c 'mkdir -p ex-cp && cp ex/* ex-cp/'
    for f in ex/*; do same "$f" "ex-ours/${f#ex/}"; done
    rm -rf ex ex-ours ex-cp fresh
    for n in "${sizes[@]}"; do
        mkdir -p fresh
        "$maker" "x$n.hog" "$n" $((n * 1024)) > /dev/null
        side "hog extract of $n entries of about 1 kB vs a 20-line Python extractor, into new folders (goal <= 1.0 x at 32 000)" \
            -n "${EXTRACT_ROUNDS:-5}" -- sh -c "$into" sh "$tool" hog extract "x$n.hog" \
            -- sh -c "$into" sh python3 "$root/bench/peers/hog-extract.py" "x$n.hog"
        points+=("$n $ours_ms $peer_ms")
        "$tool" hog extract "x$n.hog" "x$n-ours" > /dev/null
        python3 "$root/bench/peers/hog-extract.py" "x$n.hog" "x$n-peer"
        diff -rq "x$n-ours" "x$n-peer" > /dev/null || { echo "x$n-ours differs from x$n-peer" >&2; exit 1; }
        if [ "$n" = "${sizes[-1]}" ]; then
            side "the same over the files of the run before" -n "${EXTRACT_ROUNDS:-5}" \
                -- "$tool" hog extract "x$n.hog" "x$n-ours" -- python3 "$root/bench/peers/hog-extract.py" "x$n.hog" "x$n-peer"
        fi
        rm -rf "x$n.hog" "x$n-ours" "x$n-peer" fresh
    done
    # Least squares of log time against log entries: 1 is linear, 2 quadratic.
    printf '%s\n' "${points[@]}" | awk '
        { x = log($1); n++; for (k = 0; k < 2; k++) { y = log($(2 + k)); sx[k] += x; sy[k] += y; sxx[k] += x * x; sxy[k] += x * y } }
        END { if (n < 2) exit
              for (k = 0; k < 2; k++) e[k] = (n * sxy[k] - sx[k] * sy[k]) / (n * sxx[k] - sx[k] * sx[k])
              printf "growth exponent of the time with the entries: ours %.2f, peer %.2f (goal <= 1.05)\n", e[0], e[1] }'
}

row_codec() {
    local b=$build/bench/bench_images
    [ -x "$b" ] || { echo "no $b" >&2; exit 1; }
    echo "== decoding / encoding all demo bitmaps vs memcpy of the pictures (goals <= 10 x, <= 12 x)"
    "$b" --benchmark_filter='DecodeDemoPig|EncodeDemoPig|MemcpyDemoPictures' --benchmark_repetitions="$rounds" \
        --benchmark_min_time=0.05 --benchmark_report_aggregates_only=true 2>/dev/null |
        awk '/_median/ { sub("_median", "", $1); t[$1] = $2 * ($3 == "us" ? 1e-3 : 1); printf "%s median %.3f ms\n", $1, t[$1] }
             END { m = t["BM_MemcpyDemoPictures"]
                   printf "ratio decode / memcpy: %.2f x\nratio encode / memcpy: %.2f x\n", t["BM_DecodeDemoPig"] / m, t["BM_EncodeDemoPig"] / m }'
}

row_sound_replace() {
    command -v sox >/dev/null || { echo "== sound replace: sox is not installed"; return; }
    sox -n -r 44100 -c 2 -b 16 long.wav synth 600 sine 440 sine 660 vol 0.5
    side "sound replace from a 10-minute 44.1 kHz stereo WAV vs sox making both rates (peak memory)" -n 5 \
        -- "$tool" sound replace descent2.s22 laser01 long.wav -o replaced.s22 \
        -- sh -c 'sox long.wav -r 22050 -c 1 -b 8 -e unsigned out22.raw && sox long.wav -r 11025 -c 1 -b 8 -e unsigned out11.raw'
    local sounds pair
    sounds=$(( $(stat -c %s out22.raw) + $(stat -c %s out11.raw) ))
    pair=$(( $(stat -c %s replaced.s22) + $(stat -c %s replaced.s11) ))
    awk -v o="$ours_kib" -v p="$peer_kib" -v s="$sounds" -v q="$pair" 'BEGIN {
        l = 2 * s / 1024 + 16384
        printf "bound: 2 x the two sounds (%.1f MiB) + 16 MiB = %.1f MiB; ours %.1f MiB: %s\n", s / 1048576, l / 1024, o / 1024, (o <= l ? "met" : "not met")
        m = 2 * p + q / 1024
        printf "goal: 2 x sox (%.1f MiB) + the new pair (%.1f MiB) = %.1f MiB; ours %.1f MiB: %s\n", p / 1024, q / 1048576, m / 1024, o / 1024, (o <= m ? "met" : "not met")
    }'
    rm -f long.wav replaced.s22 replaced.s11 out22.raw out11.raw
}

row_render() {
    local sf=${SOUNDFONT:-/usr/share/sounds/sf2/default-GM.sf2}
    command -v fluidsynth >/dev/null && [ -f "$sf" ] || { echo "== music render: fluidsynth or $sf missing"; return; }
    "$tool" music tomidi descent2.hog:descent.hmp descent.mid > /dev/null
    side "music render of descent.hmp vs fluidsynth -F of the same MIDI (peak memory; goal <= fluidsynth + 8 MiB)" -n 5 \
        -- "$tool" music render descent2.hog:descent.hmp ours.wav -- fluidsynth -ni -F peer.wav "$sf" descent.mid
    awk -v o="$ours_kib" -v p="$peer_kib" 'BEGIN { printf "ours - fluidsynth: %+.1f MiB: %s\n", (o - p) / 1024, (o - p <= 8192 ? "met" : "not met") }'
    rm -f ours.wav peer.wav descent.mid
}

row_export_png() {
    command -v gm >/dev/null || { echo "== export: gm is not installed"; return; }
    local palette=descent2.hog:groupa.256
    "$tool" pig export groupa.pig mog --format bmp --palette "$palette" > /dev/null
    "$tool" pig export groupa.pig png --format png --palette "$palette" > /dev/null
    local bmps=(mog/*.bmp)
    # Both write over the files of the run before (bench_runs warms up each side once).
    side "pig export --format png of all demo bitmaps into an existing folder vs gm mogrify -format png (goal <= 1.0 x)" \
        -n "$rounds" -- "$tool" pig export groupa.pig png --format png --palette "$palette" -- gm mogrify -format png "${bmps[@]}"
    echo "files: ours $(ls png | wc -l), gm $(ls mog/*.png | wc -l)"
    # Sizes: gm's files come from the BMP files, which carry no transparency; ours hold index 255's.
    local o g
    o=$(cat png/*.png | wc -c)
    g=$(cat mog/*.png | wc -c)
    ratio_line "bytes of all the PNG files, ours against gm's (goal <= 1.0 x)" "$o" "$g"
}

all=(startup editor hog-rebuild pig-rebuild pig-rebuild-tmpfs replace-ways sound-rebuild big-hog hog-list hog-add hog-add-peer hog-extract codec
    sound-replace render export-png)
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=("${all[@]}")
for r in "${rows[@]}"; do
    fn="row_${r//-/_}"
    declare -F "$fn" >/dev/null || { echo "no row $r (rows: ${all[*]})" >&2; exit 2; }
    "$fn"
done
