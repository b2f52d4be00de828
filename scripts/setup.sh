#!/usr/bin/env bash
# Installs what the program, its tests and its tools need on Debian 12, when missing.
# Idempotent; works as root or through sudo.
set -euo pipefail

packages=(
    build-essential cmake
    qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins libgl-dev
    libqt6sql6-sqlite
    fonts-liberation2 poppler-utils clang-format
    clang libclang-rt-14-dev
    xvfb xdotool x11-utils openbox imagemagick wmctrl tesseract-ocr tesseract-ocr-eng python3
    desktop-file-utils
    dpkg-dev lintian appstream librsvg2-bin
    qt6-gtk-platformtheme
    # the payment code: drawn with libqrencode, read back by the tests with zbarimg
    pkg-config libqrencode-dev zbar-tools
    # a private print scheduler and a PDF printer for the printing tests
    cups-daemon cups-client cups-filters
    # the print service's client library; the fonts the package recommends (the glyph check's
    # tests); the manual page's rendering in the package checks
    libcups2-dev fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji xdg-utils groff-base
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
