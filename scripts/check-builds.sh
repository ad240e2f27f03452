#!/usr/bin/env bash
# The other builds a release must pass, warnings as errors: GCC at Release (-O3) and clang 14
# (RelWithDebInfo), each with tests and benchmarks, in build-release and build-clang. Then each
# one's tests. About twice the time of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DASH_WERROR=ON "${launcher[@]}"
cmake --build build-release -j"${JOBS:-$(nproc)}"
ctest --test-dir build-release --output-on-failure -j"${JOBS:-$(nproc)}"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASH_WERROR=ON "${launcher[@]}"
cmake --build build-clang -j"${JOBS:-$(nproc)}"
ctest --test-dir build-clang --output-on-failure -j"${JOBS:-$(nproc)}"
