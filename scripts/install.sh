#!/usr/bin/env bash
# Installs Ostrel Lorvex (Free) for the current user: the program into a folder of its own that
# the user can write to, and a launcher with its icon in the applications menu. The program keeps
# its data files in the user's data folder ($XDG_DATA_HOME/ostrel-lorvex-free, by default
# ~/.local/share/ostrel-lorvex-free), the same folder as the Debian package's program, so that
# either way the user has one invoice counter. Running it again updates the program.
#
#   scripts/install.sh [--prefix FOLDER] [--binary PROGRAM] [--uninstall]
#
# FOLDER defaults to ~/.local/opt/ostrel-lorvex-free; the program goes into FOLDER/bin, and
# FOLDER/share/ostrel-lorvex-free/installed marks it as installed. Without --binary the program
# is built first, installing what the build needs as scripts/run.sh does. --uninstall removes the
# program, the launcher and the icons and leaves the data files where they are.
#
# An older version of this script put the program and its data files side by side in FOLDER:
# that program is replaced, and the data files are left there and named in the user's list of
# data folders, so that the program offers to move them at its next start.
set -euo pipefail
cd "$(dirname "$0")/.."

name=ostrel-lorvex-free
prefix="$HOME/.local/opt/$name"
binary=
uninstall=0
while [ $# -gt 0 ]; do
    case "$1" in
    --prefix) prefix=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    --uninstall) uninstall=1; shift ;;
    *) echo "usage: scripts/install.sh [--prefix FOLDER] [--binary PROGRAM] [--uninstall]" >&2
       exit 2 ;;
    esac
done
case "$prefix" in
/*) ;;
*) prefix="$PWD/$prefix" ;;
esac
# The launcher quotes the program's path; these characters would need escapes there.
if [[ "$prefix" == *[\"\`\$\\]* || "$prefix" == *$'\n'* ]]; then
    echo "The folder may not contain \", \`, \$, \\ or a line break: $prefix" >&2
    exit 2
fi

data_home=${XDG_DATA_HOME:-}
[[ "$data_home" == /* ]] || data_home=$HOME/.local/share
state_home=${XDG_STATE_HOME:-}
[[ "$state_home" == /* ]] || state_home=$HOME/.local/state
# The menu entry has a name of its own, so that it never hides the package's entry (a user's
# entry of the same name would take its place in the menu).
launcher="$data_home/applications/$name-local.desktop"
old_launcher="$data_home/applications/$name.desktop"
icons="$data_home/icons/hicolor"
svg_icon="$icons/scalable/apps/$name.svg"
icon_sizes=(16 22 24 32 48 64 128 256)
png_icons=()
for size in "${icon_sizes[@]}"; do png_icons+=("$icons/${size}x${size}/apps/$name.png"); done
program="$prefix/bin/$name"
marker="$prefix/share/$name/installed"
old_program="$prefix/$name"
exec_path=${prefix//%/%%}

refresh_menus() {
    command -v update-desktop-database >/dev/null &&
        update-desktop-database -q "$data_home/applications" 2>/dev/null || true
    command -v gtk-update-icon-cache >/dev/null &&
        gtk-update-icon-cache -q -t "$data_home/icons/hicolor" 2>/dev/null || true
}

# The launcher an older version of this script made for this folder (under the package's name).
remove_old_launcher() {
    if [ -f "$old_launcher" ] && grep -qxF "Exec=\"$exec_path/$name\"" "$old_launcher"; then
        rm -f "$old_launcher"
    fi
}

# Whether a folder holds data files of the program.
holds_data() {
    local f
    for f in MyBusinessData.txt FreeInfo.txt InvoiceCounter.txt OLInventoriedItems.txt; do
        [ -e "$1/$f" ] || [ -e "$1/Backup/$f" ] && return 0
    done
    [ -e "$1/Invoices" ]
}

# The user's data folder of an installed program, as the program itself names it.
data_folder() {
    if [ -x "$program" ]; then
        "$program" --help 2>/dev/null | sed -n 's/^Data folder: //p'
    else
        echo "$data_home/$name"
    fi
}

if [ "$uninstall" -eq 1 ]; then
    folder=$(data_folder)
    rm -f "$program" "$marker" "$old_program" "$launcher" "$svg_icon" "${png_icons[@]}"
    remove_old_launcher
    rmdir "$prefix/share/$name" "$prefix/share" "$prefix/bin" "$prefix" 2>/dev/null || true
    refresh_menus
    echo "Removed the program and its launcher. Your data files stay in $folder"
    if [ -d "$prefix" ] && holds_data "$prefix"; then
        echo "Data files of an older install stay in $prefix"
    fi
    exit 0
fi

if [ -z "$binary" ]; then
    scripts/setup.sh
    scripts/build.sh "$name"
    binary=build/$name
fi
[ -x "$binary" ] || { echo "No program at $binary" >&2; exit 1; }

mkdir -p "$prefix/bin" "$prefix/share/$name"
if [ ! -w "$prefix/bin" ]; then
    echo "The program folder must be writable by you: $prefix" >&2
    exit 1
fi
# The marker first: the new program never starts without it on its own folder. Copied beside
# the old program and renamed over it, so that a copy that is running goes on undisturbed and
# the folder never holds half a program.
cat >"$marker.new" <<'MARK'
This file marks Ostrel Lorvex (Free) as installed (by scripts/install.sh): the
program in ../../bin keeps the user's data files in the user's data folder,
$XDG_DATA_HOME/ostrel-lorvex-free (by default ~/.local/share/ostrel-lorvex-free),
as the Debian package's program does, and never writes into its own folder.
MARK
chmod 644 "$marker.new"
mv -f "$marker.new" "$marker"
install -m 755 "$binary" "$prefix/bin/.$name.new"
mv -f "$prefix/bin/.$name.new" "$program"

# The program of an older install beside its data files: replaced by the new one, and the data
# files named in the list of data folders so that the new program offers to move them.
old_data=0
if [ -f "$old_program" ]; then
    rm -f "$old_program"
    if holds_data "$prefix"; then
        old_data=1
        list="$state_home/$name/data-folders"
        if [ ! -e "$list" ] || [ -f "$list" ]; then
            mkdir -p "$state_home"
            mkdir -p -m 700 "$state_home/$name"
            grep -qxF "$prefix" "$list" 2>/dev/null || printf '%s\n' "$prefix" >>"$list"
        fi
    fi
fi

mkdir -p "$(dirname "$launcher")" "$(dirname "$svg_icon")"
install -m 644 packaging/$name.svg "$svg_icon"
for size in "${icon_sizes[@]}"; do
    install -D -m 644 "packaging/icons/${size}x${size}/$name.png" "$icons/${size}x${size}/apps/$name.png"
done
# The desktop entry doubles a per cent sign; sed takes & and | in its replacement.
exec_line=${program//%/%%}
exec_line=${exec_line//&/\\&}
exec_line=${exec_line//|/\\|}
sed "s|@EXEC@|\"$exec_line\"|" packaging/$name.desktop >"$launcher.new"
chmod 644 "$launcher.new"
mv -f "$launcher.new" "$launcher"
remove_old_launcher
refresh_menus

folder=$(data_folder)
echo "Installed Ostrel Lorvex (Free) in $prefix"
echo "Its data files live in $folder"
if [ "$old_data" -eq 1 ]; then
    echo "The data files of the older install stay in $prefix until the program's next start,"
    echo "which offers to move them to $folder."
fi
echo "Start it from your applications menu (Office), or run: \"$program\""
