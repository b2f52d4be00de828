#!/usr/bin/env bash
# Installs what the program, its tests and its tools need on Debian 12, when missing.
# Idempotent; works as root or through sudo without a password (sudo -n: it never asks, there
# may be no terminal). When another apt or dpkg holds the package lock it waits for it.
set -euo pipefail

packages=(
    build-essential cmake
    qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins libgl-dev
    libqt6sql6-sqlite
    fonts-liberation2 poppler-utils clang-format
    clang libclang-rt-14-dev
    # the windowed tests: a private X server (xvfb-run needs xauth), a window manager, the robot
    xvfb xauth xdotool x11-utils openbox imagemagick wmctrl tesseract-ocr tesseract-ocr-eng python3
    desktop-file-utils
    dpkg-dev lintian appstream librsvg2-bin
    qt6-gtk-platformtheme
    # the payment code: drawn with libqrencode, read back by the tests with zbarimg
    pkg-config libqrencode-dev zbar-tools
    # the end-to-end road that starts the program with the clock past a due date
    faketime
    # a private print scheduler and a PDF printer for the printing tests
    cups-daemon cups-client cups-filters
    # the print service's client library; the fonts the package recommends (the glyph check's
    # tests); the manual page's rendering in the package checks
    libcups2-dev fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji xdg-utils groff-base
    # the e-invoice: its PDF finished with libqpdf; the offline check kit of the tests runs the
    # CII schema (xmllint) and the rules (Saxon-HE under Java), and reads PDFs with qpdf/poppler
    libqpdf-dev qpdf default-jre-headless libsaxonhe-java libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo=(sudo -n)
else
    echo "Missing packages: ${missing[*]}; installing them needs root or sudo without a password." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
# Waits up to ten minutes for the lock of another apt or dpkg rather than failing at once.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q
    -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
"${apt[@]}" update </dev/null
"${apt[@]}" install -y --no-install-recommends "${missing[@]}" </dev/null
