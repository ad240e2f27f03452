#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASH_BUILD_TESTS=OFF -DASH_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)" --target ashgrove
exec build/app/ashgrove "$@"
