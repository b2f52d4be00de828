#!/usr/bin/env bash
# Installs what is missing, builds, checks the formatting and runs the whole test suite:
# once in the ordinary build and once under AddressSanitizer and UndefinedBehaviorSanitizer;
# then runs the fuzz targets for 30 seconds each, side by side on the machine's cores.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/format.sh --check
scripts/build.sh --sanitize
export QT_QPA_PLATFORM=offscreen
# CTEST_PARALLEL_LEVEL limits the tests run at once on a shared machine.
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
echo "== tests (ordinary build)"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== tests (sanitizers)"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
echo "== fuzz targets (30 seconds each, side by side)"
FUZZ_JOBS=${FUZZ_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}} fuzz/run.sh 30
