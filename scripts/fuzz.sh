#!/usr/bin/env bash
# Builds the libFuzzer programs of the file readers with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang 14) and runs each of them.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   each target for SECONDS (default 60), one after another
#   scripts/fuzz.sh --smoke                 every target for 30 s, two at a time (for CI)
#
# Targets: ply stl obj mtl vrml bmp png jpeg (default all). The committed seeds in
# fuzz/corpus/<target> are read only; what the fuzzer learns goes to $ORVANE_FUZZ_WORK/<target>
# (default build-fuzz/work) and findings to build-fuzz/findings/<target>. One input may use
# at most 2 GiB and 10 s. Exit status 1 when any target found a crash, leak, timeout or
# memory exhaustion.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
all_targets=(ply stl obj mtl vrml bmp png jpeg)

seconds=60
parallel=1
if [ "${1:-}" = "--smoke" ]; then
    seconds=30
    parallel=2
    shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then targets=("${all_targets[@]}"); fi

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS=$sanitizers" "-DCMAKE_CXX_FLAGS=$sanitizers" \
    "-DORVANE_COMPONENTS=image;geometry;formats;fuzz" >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

work="${ORVANE_FUZZ_WORK:-$build/work}"

# Runs one target; its log goes to build-fuzz/logs/<target>.log.
run_target() {
    local target=$1
    mkdir -p "$work/$target" "$build/findings/$target" "$build/logs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=2048 \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
        "$work/$target" "$root/fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1
}

# Waits for the running targets and reports each; a failed one shows the end of its log.
status=0
pids=()
names=()
wait_running() {
    for i in "${!pids[@]}"; do
        local log="$build/logs/${names[$i]}.log" result=ok
        wait "${pids[$i]}" || { result=FAILED; status=1; }
        echo "fuzz ${names[$i]}: $result, $(grep -h 'stat::number_of_executed_units' "$log" | tr -dc '0-9') runs"
        if [ "$result" != ok ]; then tail -n 40 "$log"; fi
    done
    pids=()
    names=()
}

for target in "${targets[@]}"; do
    run_target "$target" &
    pids+=($!)
    names+=("$target")
    if [ "${#pids[@]}" -ge "$parallel" ]; then wait_running; fi
done
wait_running
exit $status
