#!/usr/bin/env bash
# Builds the benchmark programs into build/, runs them all and prints one table of results
# (Markdown). Start-up runs under a real X server (Xvfb, started here when no display is set)
# and falls back to the offscreen platform without one; printing and posting run in-process
# under the offscreen platform.
#
#   bench/run.sh [runs, default 21]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${BENCH_JOBS:-2}" \
    --target bench_startup_lorvex bench_startup_bare bench_startup_bare_text bench_startup_driver \
    bench_print bench_post bench_closeout bench_invoices bench_store >/dev/null
# The same start-up without Debian's hardening flags, to state what they cost.
cmake -S . -B build-bench-unhardened -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVEX_HARDENING=OFF \
    -DLORVEX_TESTS=OFF >/dev/null
cmake --build build-bench-unhardened -j "${BENCH_JOBS:-2}" --target bench_startup_lorvex >/dev/null

xvfb_pid=
folder=$(mktemp -d)
# Each start names its data folder in the user's list of data folders: a list of the run's own.
export XDG_STATE_HOME="$folder/state"
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$folder"
}
trap cleanup EXIT
platform=offscreen
if [ -n "${DISPLAY:-}" ]; then
    platform="xcb on $DISPLAY"
elif command -v Xvfb >/dev/null; then
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
    done
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
    export DISPLAY=$display
    platform="xcb on Xvfb"
fi
[ "$platform" = offscreen ] && export QT_QPA_PLATFORM=offscreen || export QT_QPA_PLATFORM=xcb

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
ram=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
echo "Machine: $cpu, $(nproc) logical CPUs, $ram RAM, load average $(cut -d' ' -f1-3 /proc/loadavg);" \
    "Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6); start-up on $platform, printing," \
    "posting and the printed invoices offscreen; $runs runs each, alternating, medians."
echo
echo "| Benchmark | Ostrel Lorvex (Free) | Measured against | Ratio | Target |"
echo "|---|---:|---:|---:|---|"
build/bench/bench_startup_driver "$runs" \
    "Ostrel Lorvex (Free), main menu=build/bench/bench_startup_lorvex" \
    "bare Qt Widgets window=build/bench/bench_startup_bare" \
    "bare window with one line of text=build/bench/bench_startup_bare_text" \
    "the same program without the hardening flags=build-bench-unhardened/bench/bench_startup_lorvex" \
    -- bench/data/MyBusinessData.txt bench/data/FreeInfo.txt
QT_QPA_PLATFORM=offscreen build/bench/bench_print "$runs" 2>/dev/null
cp bench/data/MyBusinessData.txt bench/data/FreeInfo.txt "$folder"
QT_QPA_PLATFORM=offscreen build/bench/bench_post "$folder" "$runs" 2>/dev/null
QT_QPA_PLATFORM=offscreen build/bench/bench_closeout "$runs" 2>/dev/null
QT_QPA_PLATFORM=offscreen build/bench/bench_store "$runs" 2>/dev/null
mkdir "$folder/invoices"
QT_QPA_PLATFORM=offscreen build/bench/bench_invoices "$folder/invoices" "$runs" 2>/dev/null
