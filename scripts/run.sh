#!/usr/bin/env bash
# Installs what is missing, builds Orvane and starts it with the given files
# (the bundled sample surface when none is given).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"

if [ "$#" -eq 0 ]; then
    sample=$(ls "$root"/resources/samples/*.ply 2>/dev/null | head -n 1 || true)
    if [ -n "$sample" ]; then
        set -- "$sample"
    fi
fi
exec "$build/bin/Orvane" "$@"
