#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each in turn for a while, starting from the seed corpus in
# fuzz/corpus/<target>/. New inputs go to build-fuzz/corpus/<target>/, a crashing, leaking or
# hanging input to build-fuzz/artifacts/<target>/. Prints one line per target and fails when any
# target found something.
#
#   fuzz/run.sh [seconds per target, default 30] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
all=(fuzz_counter fuzz_catalogue fuzz_leading_number fuzz_locale_number fuzz_typed_amount
    fuzz_key_filters fuzz_business_identity fuzz_invoice_options fuzz_journal fuzz_customer_records
    fuzz_store_import)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all[@]}"); fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLORVEX_FUZZ=ON -DLORVEX_TESTS=OFF -DLORVEX_BENCH=OFF >/dev/null
# The core link check comes with every fuzz build, as with the others.
cmake --build build-fuzz -j "${FUZZ_JOBS:-2}" --target "${targets[@]}" lorvex_core_link_check >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
printf '%-22s %8s %12s  %s\n' target seconds runs result
for target in "${targets[@]}"; do
    work=build-fuzz/corpus/$target
    artifacts=build-fuzz/artifacts/$target
    log=build-fuzz/$target.log
    mkdir -p "$work" "$artifacts"
    max_len=4096
    [ "$target" = fuzz_catalogue ] && max_len=27000 # past the 254-record limit
    started=$(date +%s)
    if build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$max_len" -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
        result="nothing found"
    else
        result="FOUND: see $log and $artifacts/"
        failed=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    printf '%-22s %8s %12s  %s\n' "$target" "$(($(date +%s) - started))" "${runs:-?}" "$result"
done
exit "$failed"
