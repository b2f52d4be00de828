#!/usr/bin/env bash
# The crash-safety stress run of the invoice store, outside the test command: the close-out loop
# killed at random instants at least 1,000 times on a store of 100,000 invoices.
#
#   scripts/store-stress.sh [kills, default 1000] [invoices, default 100000]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${BUILD_JOBS:-4}" --target tst_storecrash lorvex_storeloop >/dev/null
LORVEX_STORE_KILLS=${1:-1000} LORVEX_STORE_INVOICES=${2:-100000} QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=7200000 \
    build/tests/faults/tst_storecrash -maxwarnings 0 2>&1 | grep -v '^message: '
