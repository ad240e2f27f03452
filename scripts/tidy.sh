#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy: bugprone and performance) over the engine, the game and
# the app, using the compile database of a build folder (default: build).
#   scripts/tidy.sh [BUILD_DIR] [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
[[ $# -gt 0 ]] && shift
[[ -f "$build/compile_commands.json" ]] || cmake -S . -B "$build" > /dev/null
files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
    mapfile -t files < <(git ls-files 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp')
fi
printf '%s\n' "${files[@]}" | xargs -P "${JOBS:-$(nproc)}" -n 4 clang-tidy-14 -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null
