#!/usr/bin/env bash
# Installs what is missing, builds Orvane and runs every test under a virtual X display.
# A second build with AddressSanitizer and UndefinedBehaviorSanitizer runs the tests of
# the display-free libraries (geometry, images, file formats). Both builds are strict: a
# warning, a shadowed name or a hidden virtual overload in our own sources fails the run.
# The sources must be formatted as .clang-format says.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

status=0
# Reports every unformatted line of the tree's own sources; build folders are not tracked.
git -C "$root" ls-files -z '*.cpp' '*.h' | (cd "$root" && xargs -0 clang-format --dry-run --Werror) || status=1

build="$root/build"
asan="$root/build-asan"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_STRICT=ON >/dev/null
cmake --build "$build"

cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON -DORVANE_STRICT=ON \
    "-DORVANE_COMPONENTS=geometry;image;formats;cli;fuzz" >/dev/null
cmake --build "$asan"

# Tests never touch the real user's settings: they get a home of their own.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_CONFIG_HOME"

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$asan" --output-on-failure -j2 --timeout 900 || status=1

if [ -x "$root/scripts/fuzz.sh" ]; then
    "$root/scripts/fuzz.sh" --smoke || status=1
fi

xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$build" --output-on-failure -j2 --timeout 900 || status=1

exit $status
