#!/usr/bin/env bash
# Builds and runs every benchmark; each prints its figures beside a peer's, as ratios.
# Generated meshes and pictures are cached in ${ORVANE_BENCH_CACHE:-$HOME/.cache/orvane-bench}.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"

export ORVANE_BENCH_CACHE="${ORVANE_BENCH_CACHE:-$HOME/.cache/orvane-bench}"
mkdir -p "$ORVANE_BENCH_CACHE"
run_all() {
    for bench in "$build"/bench/bench_*; do
        [ -x "$bench" ] || continue
        echo "== $(basename "$bench")"
        "$bench" "$@"
    done
}

# The GL benchmarks need a display: without one they run on a virtual screen.
if [ -n "${DISPLAY:-}" ]; then
    run_all "$@"
else
    export -f run_all
    export build
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c 'run_all "$@"' run_all "$@"
fi
