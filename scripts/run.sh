#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from build/.
#
#   scripts/run.sh [program options]
set -euo pipefail
cd "$(dirname "$0")/.."
# The program needs a display (X11 or Wayland) or a platform named in QT_QPA_PLATFORM; without
# one Qt aborts. Only --help and --version work without it.
needs_display=1
for argument in "$@"; do
    case "$argument" in
    -h | --help | -v | --version | -platform | --platform | -platform=* | --platform=*) needs_display=0 ;;
    esac
done
if [ "$needs_display" -eq 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "scripts/run.sh: no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session, or set QT_QPA_PLATFORM (offscreen shows nothing)" >&2
    exit 1
fi
scripts/setup.sh
scripts/build.sh
exec build/ostrel-lorvex-free "$@"
