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
echo "== tests (ordinary build)"
ctest --test-dir build --output-on-failure -j "$(nproc)"
echo "== tests (sanitizers)"
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
echo "== fuzz targets (30 seconds each, side by side)"
FUZZ_JOBS=${FUZZ_JOBS:-$(nproc)} fuzz/run.sh 30
