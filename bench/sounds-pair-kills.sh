#!/usr/bin/env bash
# Kills during the pair commit: zev2ptch applying a patch and `zevtool sound replace` on the demo
# pair, each killed (SIGKILL) KILLS times at delays spread over its whole run, so a share of the kills
# lands between the two renames. After each kill the pair on the disk is classed as old, new or split;
# then a reader runs (`zevtool sound list`, which finishes a commit cut short) and the pair is classed
# again; then the program runs once more and any file left beside the pair is counted.
# The renames take a few microseconds here, so few kills would land between them: a second round
# runs with every rename slowed by SLOW_US microseconds (a preloaded shim, built here), as on a
# busy disk where renaming over a file waits for its data.
#   bench/sounds-pair-kills.sh [KILLS]       (default 245; BUILD= picks the build, SLOW_US=2000)
source "$(dirname "$0")/sounds-common.sh"
KILLS=${1:-245}
build
need_demo
command -v sox >/dev/null || { echo "sox not installed; benchmark skipped" >&2; exit 0; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/src" "$WORK/game"
cp "$DEMO/DESCENT2.S11" "$DEMO/DESCENT2.S22" "$WORK/src/"
chmod u+w "$WORK/src/"*
sox -n -r 22050 -c 1 -b 8 "$WORK/in.wav" synth 1 sine 440
cp -r "$WORK/src" "$WORK/patched"
for n in laser01 robot01 count05; do # both rates, so a split pair shows
    for r in 11 22; do "$TOOL" sound volume "$WORK/patched/DESCENT2.S22" $n 50 --rate $r >/dev/null; done
done
"$TOOL" patch make "$WORK/three.zev" "$WORK/patched/DESCENT2.S22" laser01 robot01 count05 >/dev/null

# Timed with the shell's own clock and wait: a `sleep` or `date` process costs several milliseconds here.
mkfifo "$WORK/never"
exec 9<>"$WORK/never"
pause() { read -r -t "$1" -u 9 _ || true; }
clock_ns() { local t=${EPOCHREALTIME/./}; echo $((t * 1000)); }
echo y >"$WORK/yes" # the answer to the backup question a killed run may leave for the next

sum() { cksum <"$1" | cut -d' ' -f1; }
OLD="$(sum "$WORK/src/DESCENT2.S11") $(sum "$WORK/src/DESCENT2.S22")"

fresh() { # the old pair again, nothing else in the game folder
    find "$WORK/game" -mindepth 1 -delete
    cp "$WORK/src/DESCENT2.S11" "$WORK/src/DESCENT2.S22" "$WORK/game/"
}
class() { # old | new | split, from the pair on the disk
    local now="$(sum "$WORK/game/DESCENT2.S11") $(sum "$WORK/game/DESCENT2.S22")"
    if [ "$now" = "$OLD" ]; then echo old
    elif [ "$now" = "$NEW" ]; then echo new
    else echo split; fi
}

# Each replaces the shell it runs in, so the process killed is the program itself.
run_patcher() { cd "$WORK/game" && exec "$PATCHER" "$WORK/three.zev" <"$WORK/yes" >/dev/null 2>&1; }
run_replace() { exec "$TOOL" sound replace "$WORK/game/DESCENT2.S22" laser01 "$WORK/in.wav" >/dev/null 2>&1; }

kills() { # NAME COMMAND
    local name=$1 cmd=$2
    fresh; ($cmd)
    NEW="$(sum "$WORK/game/DESCENT2.S11") $(sum "$WORK/game/DESCENT2.S22")"
    local t0 t1 span=0
    for _ in 1 2 3 4 5; do # measured as the kills start and wait for it
        fresh; t0=$(clock_ns); $cmd & wait $!; t1=$(clock_ns); span=$((span + (t1 - t0) / 5))
    done
    local atKill=0 after=0 left=0 finished=0 untouched=0
    for i in $(seq "$KILLS"); do
        fresh
        # delays from 0 to 1.2 times the run, spread evenly over the kills
        local delay=$(awk -v i="$i" -v n="$KILLS" -v s="$span" 'BEGIN { printf "%.6f", (i - 0.5) / n * 1.2 * s / 1e9 }')
        $cmd &
        local pid=$!
        pause "$delay"
        kill -9 $pid 2>/dev/null || true
        wait $pid 2>/dev/null || true
        [ "$(class)" = split ] && atKill=$((atKill + 1))
        "$TOOL" sound list "$WORK/game/DESCENT2.S22" >/dev/null 2>&1 || true
        case "$(class)" in
            split) after=$((after + 1)) ;;
            new) finished=$((finished + 1)) ;;
            old) untouched=$((untouched + 1)) ;;
        esac
        # the next run of the same program: it tidies what the killed one left
        ($cmd) || true
        local extra=$(find "$WORK/game" -mindepth 1 -name '.*' | wc -l)
        [ "$extra" -gt 0 ] && find "$WORK/game" -mindepth 1 -name '.*' -printf '  left: %f\n' >&2
        left=$((left + extra))
    done
    printf '%s: %d kills over %.1f ms runs; split at the kill %d; after the next reader: split %d, old %d, new %d; files left after the next run %d\n' \
        "$name" "$KILLS" "$(awk -v s="$span" 'BEGIN { print s / 1e6 }')" $atKill $after $untouched $finished $left
}

kills "zev2ptch" run_patcher
kills "sound replace" run_replace

SLOW_US=${SLOW_US:-2000}
if command -v cc >/dev/null; then
    cat >"$WORK/slow.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>
int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    usleep((useconds_t)atoi(getenv("SLOW_US")));
    return real(from, to);
}
C
    cc -shared -fPIC -O2 -o "$WORK/slow.so" "$WORK/slow.c" -ldl
    export SLOW_US
    slow_patcher() { LD_PRELOAD="$WORK/slow.so" run_patcher; }
    slow_replace() { LD_PRELOAD="$WORK/slow.so" run_replace; }
    kills "zev2ptch, renames slowed by $SLOW_US us" slow_patcher
    kills "sound replace, renames slowed by $SLOW_US us" slow_replace
fi
