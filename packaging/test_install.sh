#!/usr/bin/env bash
# Installs a built program into a scratch home with scripts/install.sh and checks the result: the
# program in its own folder, a valid launcher pointing at it, the icons, data files kept across a
# second install, and an uninstall that removes the program but keeps the data.
#
#   packaging/test_install.sh <built program>
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share"
mkdir -p "$HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A folder with a space and a percent sign, both of which the launcher must carry.
prefix="$scratch/My Programs 100%/ostrel-lorvex-free"
"$here/scripts/install.sh" --binary "$program" --prefix "$prefix" >/dev/null
[ -x "$prefix/ostrel-lorvex-free" ] || fail "program not installed"
cmp -s "$program" "$prefix/ostrel-lorvex-free" || fail "installed program differs"
launcher="$XDG_DATA_HOME/applications/ostrel-lorvex-free.desktop"
[ -f "$launcher" ] || fail "no launcher"
desktop-file-validate "$launcher" || fail "launcher is not a valid desktop entry"
grep -qxF "Exec=\"$scratch/My Programs 100%%/ostrel-lorvex-free/ostrel-lorvex-free\"" "$launcher" ||
    fail "launcher does not start the installed program: $(grep ^Exec= "$launcher")"
[ -f "$XDG_DATA_HOME/icons/hicolor/scalable/apps/ostrel-lorvex-free.svg" ] || fail "no SVG icon"
for size in 16 48 256; do
    [ -f "$XDG_DATA_HOME/icons/hicolor/${size}x${size}/apps/ostrel-lorvex-free.png" ] || fail "no $size PNG icon"
done
ls -A "$prefix" | grep -qvx ostrel-lorvex-free && fail "stray files in the program folder"

# The program's data files survive an update.
printf '45,3\r\n' >"$prefix/InvoiceCounter.txt"
"$here/scripts/install.sh" --binary "$program" --prefix "$prefix" >/dev/null
[ "$(cat "$prefix/InvoiceCounter.txt")" = $'45,3\r' ] || fail "update lost a data file"

"$here/scripts/install.sh" --prefix "$prefix" --uninstall >/dev/null
[ ! -e "$prefix/ostrel-lorvex-free" ] || fail "uninstall left the program"
[ ! -e "$launcher" ] || fail "uninstall left the launcher"
[ -f "$prefix/InvoiceCounter.txt" ] || fail "uninstall removed a data file"
echo "install, update and uninstall: ok"
