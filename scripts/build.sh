#!/usr/bin/env bash
# Builds the program into build/ (and, with --sanitize, a second copy into build-sanitize/).
# Targets given after it build alone (default: everything).
#
#   scripts/build.sh [--sanitize] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
    sanitize=1
    shift
fi
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
# CMAKE_BUILD_PARALLEL_LEVEL limits the jobs on a shared machine.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" "${targets[@]}"
if [ "$sanitize" -eq 1 ]; then
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLORVEX_SANITIZE=ON >/dev/null
    cmake --build build-sanitize -j "$jobs" "${targets[@]}"
fi
