#!/usr/bin/env bash
# Installs what is missing, builds Orvane and runs every test under a virtual X display.
#
# - build-asan: every folder with AddressSanitizer and UndefinedBehaviorSanitizer. The whole
#   suite runs there, the GUI tests included.
# - build: the normal build, only for the tests that fault on purpose (the crash report runs,
#   which a sanitizer would stop before the viewer's fault handler runs; see
#   tests/Viewer3d/CMakeLists.txt).
# - build-tsan: ThreadSanitizer, only the folders whose code starts threads (geometry, view,
#   tools, cli, with what they need) and only the tests that exercise those threads.
#
# Every build is strict: a warning, a shadowed name or a hidden virtual overload in our own
# sources fails the run. The sources must be formatted as .clang-format says. Suppressions for
# the third-party libraries are in scripts/sanitizers/, each with its reason.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

# Paths below the tree are hashed relative to it, so that a fresh clone anywhere reuses the
# objects of earlier builds (debug information names the tree as ".", see CMakeLists.txt).
export CCACHE_BASEDIR="$root"

status=0
# Reports every unformatted line of the tree's own sources; build folders are not tracked.
git -C "$root" ls-files -z '*.cpp' '*.h' | (cd "$root" && xargs -0 clang-format --dry-run --Werror) || status=1

build="$root/build"
asan="$root/build-asan"
tsan="$root/build-tsan"
supp="$root/scripts/sanitizers"

# The test executables that run under ThreadSanitizer: the threaded code of geometry (normals
# and bounding box split over two threads), view (camera fit), tools (the vertex normals worker
# of the surface renderer, and the stress run of the whole viewer cycle over it), cli (the
# drawing job of the picture programs) and formats (text files read in pieces on all cores).
tsan_tests=(geometry_tests view_tests view_canvas_tests tools_tests tools_gui_tests tools_stress_tests
    formats_tests cli_tests render_tests)
# A test that bounds the peak memory of a read cannot hold beside ThreadSanitizer's shadow memory.
tsan_excluded='^stl\.TruncatedBinaryFailsWithoutReadingTheWholeFile$'
# The test executables that run in the normal build only.
normal_tests=(viewer3d_crash_run_tests)

# Tests never touch the real user's settings: they get a home of their own.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_CONFIG_HOME"

# Runs ctest under its own virtual display; the display-free tests run two at a time.
run_ctest() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        ctest --output-on-failure -j2 --timeout 900 "$@"
}

# Tells how long the step that just ended took, and the time so far.
phase_start=$SECONDS
phase() {
    echo "== $1: $((SECONDS - phase_start)) s (total $SECONDS s)"
    phase_start=$SECONDS
}

# One expression matching the given executable names, for ctest -L.
labels() {
    local IFS='|'
    echo "^($*)\$"
}

cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON -DORVANE_STRICT=ON \
    -DORVANE_COMPONENTS= >/dev/null
cmake --build "$asan"
phase "AddressSanitizer build"
# Leaks are checked in the display-free tests; the GUI test main turns the check off for the GUI
# tests and the programs they start (tests/support/WxTestMain.cpp says why).
ORVANE_TEST_WATCHDOG_SECONDS=600 LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_ctest --test-dir "$asan" || status=1
phase "AddressSanitizer tests"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_STRICT=ON >/dev/null
cmake --build "$build" --target "${normal_tests[@]}"
phase "normal build"
run_ctest --test-dir "$build" -L "$(labels "${normal_tests[@]}")" || status=1
phase "normal build tests"

cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_TSAN=ON -DORVANE_STRICT=ON \
    "-DORVANE_COMPONENTS=platform;image;geometry;formats;view;toolbar;tools;resources;cli" >/dev/null
cmake --build "$tsan" --target "${tsan_tests[@]}"
phase "ThreadSanitizer build"
# The stress run takes minutes under ThreadSanitizer: the GUI test watchdog waits longer.
ORVANE_TEST_WATCHDOG_SECONDS=900 TSAN_OPTIONS="suppressions=$supp/tsan.supp:second_deadlock_stack=1" \
    run_ctest --test-dir "$tsan" -L "$(labels "${tsan_tests[@]}")" -E "$tsan_excluded" || status=1
phase "ThreadSanitizer tests"

if [ -x "$root/scripts/fuzz.sh" ]; then
    "$root/scripts/fuzz.sh" --smoke || status=1
    phase "fuzz smoke run"
fi

exit $status
