# Shared by the sound benchmarks: the optimised build, the demo pair and a timer.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/bench}
TOOL=$BUILD/src/tool/zevtool
PATCHER=$BUILD/src/patcher/zev2ptch
DEMO=${DEMO:-$ROOT/../shared/realdata/d2demo}
RUNS=${RUNS:-20}

build() {
    if [ ! -x "$TOOL" ] || [ ! -x "$PATCHER" ]; then
        cmake --preset bench >/dev/null
        cmake --build --preset bench --parallel 4 --target zevtool zev2ptch >/dev/null
    fi
}

need_demo() {
    if [ ! -f "$DEMO/DESCENT2.S22" ]; then
        echo "demo sound pair not found in $DEMO; benchmark skipped" >&2
        exit 0
    fi
}

now_ns() { date +%s%N; }

# ratio NAME OURS_NS PEER_NS
ratio() {
    awk -v n="$1" -v a="$2" -v b="$3" -v r="$RUNS" \
        'BEGIN { printf "%s: ours %.2f ms, peer %.2f ms per run, ratio %.2f x\n", n, a/r/1e6, b/r/1e6, a/b }'
}
