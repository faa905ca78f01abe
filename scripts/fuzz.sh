#!/usr/bin/env bash
# Builds the libFuzzer programs of the file readers with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang 14) and runs each of them.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   each target for SECONDS (default 60), one after another
#   scripts/fuzz.sh --smoke                 every target for 30 s, two at a time (for CI)
#   scripts/fuzz.sh --coverage [TARGET...]  line and branch coverage of each target's reader over
#                                           its seeds and what the fuzzer learned, and the line
#                                           coverage of each of the reader's files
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
coverage=0
if [ "${1:-}" = "--coverage" ]; then
    coverage=1
    shift
elif [ "${1:-}" = "--smoke" ]; then
    seconds=30
    parallel=2
    shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then targets=("${all_targets[@]}"); fi

work="${ORVANE_FUZZ_WORK:-$build/work}"

# The reader sources whose coverage a target reports.
reader_sources() {
    case $1 in
    ply) echo formats/niPlyReader.cpp formats/detail/niPlyTextureImages.cpp formats/detail/plyEntry.cpp formats/detail/plyHeader.cpp \
        formats/detail/plyInput.cpp formats/detail/plyValue.cpp formats/detail/niBufferedFile.cpp ;;
    stl) echo formats/niStlFile.cpp formats/detail/niVertexWeld.cpp ;;
    obj) echo formats/niObjFile.cpp formats/detail/niObjParser.cpp ;;
    mtl) echo formats/detail/niMtlFile.cpp ;;
    vrml) echo formats/detail/niVrmlConvert.cpp formats/niVrmlFile.cpp formats/detail/niVrmlInput.cpp formats/detail/niVrmlParser.cpp ;;
    bmp) echo image/niBMPFile.cpp ;;
    png) echo image/niPNGFile.cpp ;;
    jpeg) echo image/niJPEGFile.cpp image/niJPEGDecoder.cpp image/niJPEGHuffmanDecoder.cpp image/niJPEGProgressiveScan.cpp \
        image/niJPEGCoefficients.cpp image/niJPEGInverseDCT.cpp image/niJPEGColourOutput.cpp ;;
    esac
}

# Replays each target's corpus in a build instrumented for source coverage and prints the
# totals over its reader's files (the files also hold writers, which no target runs).
if [ "$coverage" = 1 ]; then
    cov_build="$root/build-fuzz-cov"
    flags="-fsanitize=fuzzer-no-link -fprofile-instr-generate -fcoverage-mapping"
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$cov_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" "-DORVANE_COMPONENTS=image;geometry;formats;fuzz" >/dev/null
    cmake --build "$cov_build" -j2 --target "${targets[@]/#/fuzz_}"
    for target in "${targets[@]}"; do
        profile="$cov_build/$target.profdata"
        corpora=("$root/fuzz/corpus/$target")
        if [ -d "$work/$target" ]; then corpora+=("$work/$target"); fi
        LLVM_PROFILE_FILE="$cov_build/$target.profraw" "$cov_build/fuzz/fuzz_$target" -runs=0 -rss_limit_mb=2048 \
            -malloc_limit_mb=2048 -timeout=10 "${corpora[@]}" >"$cov_build/$target.log" 2>&1
        llvm-profdata-14 merge -sparse "$cov_build/$target.profraw" -o "$profile"
        read -r -a sources <<<"$(reader_sources "$target")"
        # The build names its sources relative to itself (build-fuzz-cov/../formats/...), as
        # ccache's base_dir makes them; -path-equivalence lets llvm-cov 14 match the source files
        # given here to those names, without which it refuses -show-functions. Per function the
        # last nine columns are regions, lines and branches (count, missed, cover); the writers'
        # functions are left out.
        (cd "$root" && llvm-cov-14 report "$cov_build/fuzz/fuzz_$target" -instr-profile="$profile" \
            -path-equivalence="$root,$root" -show-functions -Xdemangler=c++filt "${sources[@]}") |
            awk -v target="$target" -v inputs="$(find "${corpora[@]}" -type f | wc -l)" \
                -v root="$root/" -v build="$cov_build/../" '
            /^File \047/ {
                file = substr($0, 7, length($0) - 8)
                if (index(file, build) == 1) file = substr(file, length(build) + 1)
                else if (index(file, root) == 1) file = substr(file, length(root) + 1)
                files[++fileCount] = file
                next
            }
            NF >= 10 && $NF ~ /%$/ && $1 != "TOTAL" {
                name = $1; for (i = 2; i <= NF - 9; i++) name = name " " $i
                if (name ~ /[Ss]ave|[Ww]rite|flush|colourTypeFor|[Ee]ncod|textureIndicesValid|::textured\(/) next
                functions++; if ($(NF - 8) > $(NF - 7)) reached++
                lines += $(NF - 5); linesMissed += $(NF - 4)
                fileLines[file] += $(NF - 5); fileLinesMissed[file] += $(NF - 4)
                branches += $(NF - 2); branchesMissed += $(NF - 1)
            }
            function share(all, missed) { return all ? sprintf("%.1f%%", 100 * (all - missed) / all) : "-" }
            END {
                printf "coverage %s: lines %s of %d, branches %s of %d, functions %d of %d (%d inputs)\n", target,
                    share(lines, linesMissed), lines, share(branches, branchesMissed), branches, reached, functions, inputs
                for (i = 1; i <= fileCount; i++)
                    printf "  %s: lines %s of %d\n", files[i], share(fileLines[files[i]], fileLinesMissed[files[i]]),
                        fileLines[files[i]]
            }'
    done
    exit 0
fi

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS=$sanitizers" "-DCMAKE_CXX_FLAGS=$sanitizers" \
    "-DORVANE_COMPONENTS=image;geometry;formats;fuzz" >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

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
