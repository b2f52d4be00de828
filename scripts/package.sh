#!/usr/bin/env bash
# Builds the Debian package build/package/ostrel-lorvex-free_<version>_amd64.deb: installs what
# is missing, builds the program, and packs it with CPack (its dependencies found by
# dpkg-shlibdeps). Install it with: sudo apt install ./build/package/ostrel-lorvex-free_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh ostrel-lorvex-free packaging_documents
rm -f build/package/ostrel-lorvex-free_*.deb
cpack --config build/CPackConfig.cmake >/dev/null
packages=(build/package/ostrel-lorvex-free_*_amd64.deb)
[ -f "${packages[0]}" ] || { echo "CPack made no package" >&2; exit 1; }
echo "Made ${packages[0]}"
echo "Install it with: sudo apt install ./${packages[0]}"
