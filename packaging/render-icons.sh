#!/usr/bin/env bash
# Renders the program's icon in the usual hicolor sizes from its SVG into packaging/icons/ (the
# PNG files are kept in the sources, so that building needs no SVG renderer). Run it after a
# change to the SVG; with --check it only tells whether the PNG files are those of the SVG.
#
#   packaging/render-icons.sh [--check]
set -euo pipefail
cd "$(dirname "$0")"
sizes=(16 22 24 32 48 64 128 256)
check=0
[ "${1:-}" = "--check" ] && check=1
status=0
for size in "${sizes[@]}"; do
    png=icons/${size}x${size}/ostrel-lorvex-free.png
    if [ "$check" -eq 1 ]; then
        rsvg-convert -w "$size" -h "$size" ostrel-lorvex-free.svg | cmp -s - "$png" ||
            { echo "$png is not the SVG rendered at $size pixels (run packaging/render-icons.sh)" >&2
              status=1; }
    else
        mkdir -p "$(dirname "$png")"
        rsvg-convert -w "$size" -h "$size" ostrel-lorvex-free.svg -o "$png"
    fi
done
exit "$status"
