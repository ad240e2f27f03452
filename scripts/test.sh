#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Line tables only (-g1): backtraces keep their files and lines, and the build takes about a
# third less time than with full debug information (it matters on a two-core CI machine).
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASH_BUILD_TESTS=ON -DASH_BUILD_BENCH=ON -DASH_WERROR=ON \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
cmake --build build-test -j"$(nproc)"
# No sound card or screen is needed: OpenAL's null driver and SDL's dummy audio are used.
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
