#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/ostrel-lorvex-free "$@"
