#!/usr/bin/env bash
# The sanitizer job: clang 14 with AddressSanitizer and UndefinedBehaviorSanitizer at -O1, no
# benchmarks, line tables only for debug information (reports keep their files and lines, and the
# build is quicker). It builds every test suite (engine and game units, whole scenes, screenshots: the
# memory-heavy readers, scenes, physics and navigation are in the engine and game suites), runs
# each fuzz target for a fixed number of inputs, then runs the tests. Build folder: build-asan.
#   scripts/sanitize.sh [--fuzz-runs N]   (default 2000; 0 leaves the fuzz runs out)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=2000
[[ "${1:-}" == "--fuzz-runs" ]] && runs="$2"
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" \
    -DASH_FUZZ=ON -DASH_WERROR=ON -DASH_BUILD_TESTS=ON -DASH_BUILD_BENCH=OFF -DASH_TEST_ONLY= "${launcher[@]}"
cmake --build build-asan -j"${JOBS:-$(nproc)}"

export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
if [[ "$runs" != 0 ]]; then
    scripts/fuzz.sh --build build-asan --runs "$runs"
fi
# The screenshot tests run the game in a GL window on Mesa's software driver, which is unloaded at
# exit with allocations it never freed: LeakSanitizer then sees them as leaks of an unknown module
# that no suppression can name (and kept loaded, the driver's threads crash its tracer). Those
# runs go without the leak check, still under ASan and UBSan; everything but the GL backend runs
# leak-checked headless in the end-to-end suites.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --test-dir build-asan --output-on-failure -j"${JOBS:-$(nproc)}" -R 'Screenshot'
ctest --test-dir build-asan --output-on-failure -j"${JOBS:-$(nproc)}" -E 'Screenshot'
