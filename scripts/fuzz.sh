#!/usr/bin/env bash
# Runs the fuzz targets (fuzz/*.cpp) over their seed corpora.
#   scripts/fuzz.sh                      every target for 5 minutes each, build in build-fuzz
#   scripts/fuzz.sh --seconds 60 prefs   one target for a minute
#   scripts/fuzz.sh --runs 2000          a fixed number of inputs per target (what .ci/run does)
#   scripts/fuzz.sh --build DIR          use (or make) this build folder
# New inputs that found new paths go to fuzz-work/NAME (not committed); crashes are written to
# fuzz-work/crash-* with the target's output. Copy a crash into a test before fixing it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz seconds=300 runs="" targets=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        -h|--help) sed -n 2,9p "$0"; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done
if [[ ${#targets[@]} -eq 0 ]]; then
    for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASH_FUZZ=ON \
        -DASH_BUILD_TESTS=OFF -DASH_BUILD_BENCH=OFF
fi
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
mkdir -p fuzz-work
passed=0 failed=0
for t in "${targets[@]}"; do
    mkdir -p "fuzz-work/$t"
    limit=(-max_total_time="$seconds")
    [[ -n "$runs" ]] && limit=(-runs="$runs")
    # The first folder takes new inputs; the seeds are only read. -max_len keeps runs quick.
    if "$build/fuzz/fuzz_$t" "fuzz-work/$t" "fuzz/corpus/$t" "${limit[@]}" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="fuzz-work/crash-$t-" -print_final_stats=0 > "fuzz-work/$t.log" 2>&1; then
        echo "fuzz $t: ok ($(grep -c . "fuzz-work/$t.log") log lines)"
        passed=$((passed + 1))
    else
        echo "fuzz $t: FAILED (fuzz-work/$t.log)"
        tail -n 40 "fuzz-work/$t.log"
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
