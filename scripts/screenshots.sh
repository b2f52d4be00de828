#!/usr/bin/env bash
# Makes the README's pictures: the five windows of the real program under a private X server
# (Xvfb with openbox) and the first page of a printed invoice, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
python3 tests/e2e/screenshots.py --program build/ostrel-lorvex-free --out docs/screenshots
