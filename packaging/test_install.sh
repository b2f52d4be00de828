#!/usr/bin/env bash
# Installs a built program into a scratch home with scripts/install.sh and checks the result: the
# program in its own folder, marked as installed, so that it keeps its files in the user's data
# folder as the Debian package's program does; a valid launcher of its own name pointing at it
# (never hiding the package's); the icons; data files kept across an update; the data of an
# older install (program and data files side by side) offered to the new program through the
# user's list of data folders; and an uninstall that removes the program but keeps the data.
#
#   packaging/test_install.sh <built program>
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_STATE_HOME="$scratch/home/.local/state"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }
name=ostrel-lorvex-free
data="$XDG_DATA_HOME/$name"
list="$XDG_STATE_HOME/$name/data-folders"

# A folder with a space and a percent sign, both of which the launcher must carry.
prefix="$scratch/My Programs 100%/$name"
said=$("$here/scripts/install.sh" --binary "$program" --prefix "$prefix")
installed="$prefix/bin/$name"
[ -x "$installed" ] || fail "program not installed"
cmp -s "$program" "$installed" || fail "installed program differs"
[ -f "$prefix/share/$name/installed" ] || fail "no marker beside the program"
grep -qxF "Its data files live in $data" <<<"$said" || fail "install.sh names another data folder: $said"
"$installed" --help | grep -qxF "Data folder: $data" || fail "the program names another data folder"
# The package's program (marked the same way under /usr) uses that very folder.
mkdir -p "$scratch/usr-like/bin" "$scratch/usr-like/share/$name"
cp "$program" "$scratch/usr-like/bin/$name"
cp "$here/packaging/installed" "$scratch/usr-like/share/$name/installed"
"$scratch/usr-like/bin/$name" --help | grep -qxF "Data folder: $data" ||
    fail "the package's program would use another data folder"

launcher="$XDG_DATA_HOME/applications/$name-local.desktop"
[ -f "$launcher" ] || fail "no launcher"
[ ! -e "$XDG_DATA_HOME/applications/$name.desktop" ] || fail "a launcher hides the package's"
desktop-file-validate "$launcher" || fail "launcher is not a valid desktop entry"
grep -qxF "Exec=\"$scratch/My Programs 100%%/$name/bin/$name\"" "$launcher" ||
    fail "launcher does not start the installed program: $(grep ^Exec= "$launcher")"
[ -f "$XDG_DATA_HOME/icons/hicolor/scalable/apps/$name.svg" ] || fail "no SVG icon"
for size in 16 48 256; do
    [ -f "$XDG_DATA_HOME/icons/hicolor/${size}x${size}/apps/$name.png" ] || fail "no $size PNG icon"
done

# Started, it takes the user's data folder and names it in the list; its own folder stays clean.
QT_QPA_PLATFORM=offscreen "$installed" >"$scratch/program.out" 2>&1 &
pid=$!
for _ in $(seq 400); do
    [ -d "$data/Backup" ] && [ -e "$data/.OstrelLorvexFree.lock" ] && [ -f "$list" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$scratch/program.out")"
    sleep 0.05
done
kill "$pid"
wait "$pid" 2>/dev/null || true
[ -d "$data/Backup" ] || fail "the program made no Backup in $data"
grep -qxF "$data" "$list" || fail "the start is not in the list: $(cat "$list" 2>&1)"
[ "$(cd "$prefix" && find . | sort | tr '\n' ' ')" = ". ./bin ./bin/$name ./share ./share/$name ./share/$name/installed " ] ||
    fail "stray files in the program folder: $(cd "$prefix" && find .)"

# The program's data files survive an update.
printf '45,3\r\n' >"$data/InvoiceCounter.txt"
"$here/scripts/install.sh" --binary "$program" --prefix "$prefix" >/dev/null
[ "$(cat "$data/InvoiceCounter.txt")" = $'45,3\r' ] || fail "update lost a data file"

# An older install: the program beside its data files, and its launcher under the package's
# name. The update replaces both and names the folder in the list for the move.
old="$scratch/old/$name"
mkdir -p "$old/Backup" "$old/Invoices/2027"
cp "$program" "$old/$name"
printf '4,2\r\n' >"$old/InvoiceCounter.txt"
printf '%%PDF-1.4\n' >"$old/Invoices/2027/4-1.pdf"
printf '[Desktop Entry]\nType=Application\nName=Old\nExec="%s/%s"\n' "$old" "$name" \
    >"$XDG_DATA_HOME/applications/$name.desktop"
said=$("$here/scripts/install.sh" --binary "$program" --prefix "$old")
[ ! -e "$old/$name" ] || fail "the older program is still there"
[ -x "$old/bin/$name" ] || fail "the update installed no program"
[ "$(cat "$old/InvoiceCounter.txt")" = $'4,2\r' ] || fail "the older data files were touched"
grep -qxF "$old" "$list" || fail "the older folder is not in the list: $(cat "$list")"
grep -q "offers to move them to $data" <<<"$said" || fail "install.sh does not say so: $said"
[ ! -e "$XDG_DATA_HOME/applications/$name.desktop" ] || fail "the older launcher hides the package's"
# A launcher of that name that is not ours stays.
printf '[Desktop Entry]\nType=Application\nName=Mine\nExec=/usr/bin/%s\n' "$name" \
    >"$XDG_DATA_HOME/applications/$name.desktop"
"$here/scripts/install.sh" --binary "$program" --prefix "$old" >/dev/null
grep -q '^Name=Mine$' "$XDG_DATA_HOME/applications/$name.desktop" || fail "a launcher not ours was removed"
"$here/scripts/install.sh" --prefix "$old" --uninstall >/dev/null

said=$("$here/scripts/install.sh" --prefix "$prefix" --uninstall)
[ ! -e "$installed" ] || fail "uninstall left the program"
[ ! -e "$prefix" ] || fail "uninstall left the program folder: $(find "$prefix")"
[ ! -e "$launcher" ] || fail "uninstall left the launcher"
[ -f "$data/InvoiceCounter.txt" ] || fail "uninstall removed a data file"
grep -qxF "Removed the program and its launcher. Your data files stay in $data" <<<"$said" ||
    fail "uninstall says: $said"
echo "install, update, older install and uninstall: ok"
