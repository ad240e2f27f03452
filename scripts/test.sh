#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASH_BUILD_TESTS=ON -DASH_BUILD_BENCH=ON -DASH_WERROR=ON
cmake --build build-test -j"$(nproc)"
# No sound card or screen is needed: OpenAL's null driver and SDL's dummy audio are used.
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
