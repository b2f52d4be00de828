#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them side by side for a while, at most one per core
# (FUZZ_PARALLEL overrides the count), each starting from the seed corpus in
# fuzz/corpus/<target>/. New inputs go to build-fuzz/corpus/<target>/, a crashing, leaking or
# hanging input to build-fuzz/artifacts/<target>/, each target's report to
# build-fuzz/<target>.log. Prints one line per target, in the order given, and fails when any
# target found something.
#
#   fuzz/run.sh [seconds per target, default 30] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
all=(fuzz_counter fuzz_catalogue fuzz_leading_number fuzz_locale_number fuzz_typed_amount
    fuzz_key_filters fuzz_business_identity fuzz_business_details fuzz_invoice_options fuzz_journal
    fuzz_customer_records fuzz_store_import)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all[@]}"); fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLORVEX_FUZZ=ON -DLORVEX_TESTS=OFF -DLORVEX_BENCH=OFF >/dev/null
# The core link check comes with every fuzz build, as with the others.
cmake --build build-fuzz -j "${FUZZ_JOBS:-2}" --target "${targets[@]}" lorvex_core_link_check >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
parallel=${FUZZ_PARALLEL:-$(nproc)}
[ "$parallel" -ge 1 ] 2>/dev/null || parallel=1

# One target's run; its line of the table goes to build-fuzz/<target>.result.
run_target() {
    local target=$1 work=build-fuzz/corpus/$1 artifacts=build-fuzz/artifacts/$1
    local log=build-fuzz/$1.log max_len=4096 started result runs
    mkdir -p "$work" "$artifacts"
    [ "$target" = fuzz_catalogue ] && max_len=27000 # past the 254-record limit
    started=$(date +%s)
    if build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$max_len" -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
        result="nothing found"
    else
        result="FOUND: see $log and $artifacts/"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    printf '%-22s %8s %12s  %s\n' "$target" "$(($(date +%s) - started))" "${runs:-?}" \
        "$result" >"build-fuzz/$target.result"
}

running=()
for target in "${targets[@]}"; do
    rm -f "build-fuzz/$target.result"
    # A free core first: wait for the oldest run while all are taken.
    while [ "${#running[@]}" -ge "$parallel" ]; do
        wait "${running[0]}" || true
        running=("${running[@]:1}")
    done
    run_target "$target" &
    running+=("$!")
done
wait || true

failed=0
printf '%-22s %8s %12s  %s\n' target seconds runs result
for target in "${targets[@]}"; do
    if [ -f "build-fuzz/$target.result" ]; then
        cat "build-fuzz/$target.result"
        grep -q 'nothing found$' "build-fuzz/$target.result" || failed=1
    else
        printf '%-22s %8s %12s  %s\n' "$target" ? ? "did not run"
        failed=1
    fi
done
exit "$failed"
