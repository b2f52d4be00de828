#!/usr/bin/env bash
# Installs Ostrel Lorvex (Free) for the current user: the program into a folder of its own that
# the user can write to (the program keeps its data files beside itself), and a launcher with its
# icon in the applications menu. Running it again updates the program and keeps the data files.
#
#   scripts/install.sh [--prefix FOLDER] [--binary PROGRAM] [--uninstall]
#
# FOLDER defaults to ~/.local/opt/ostrel-lorvex-free. Without --binary the program is built
# first, installing what the build needs as scripts/run.sh does. --uninstall removes the program,
# the launcher and the icons and leaves the data files where they are.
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

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
launcher="$data_home/applications/$name.desktop"
icons="$data_home/icons/hicolor"
svg_icon="$icons/scalable/apps/$name.svg"
icon_sizes=(16 22 24 32 48 64 128 256)
png_icons=()
for size in "${icon_sizes[@]}"; do png_icons+=("$icons/${size}x${size}/apps/$name.png"); done

refresh_menus() {
    command -v update-desktop-database >/dev/null &&
        update-desktop-database -q "$data_home/applications" 2>/dev/null || true
    command -v gtk-update-icon-cache >/dev/null &&
        gtk-update-icon-cache -q -t "$data_home/icons/hicolor" 2>/dev/null || true
}

if [ "$uninstall" -eq 1 ]; then
    rm -f "$prefix/$name" "$launcher" "$svg_icon" "${png_icons[@]}"
    rmdir "$prefix" 2>/dev/null || true
    refresh_menus
    if [ -d "$prefix" ]; then
        echo "Removed the program and its launcher. Your data files stay in $prefix"
    else
        echo "Removed the program and its launcher."
    fi
    exit 0
fi

if [ -z "$binary" ]; then
    scripts/setup.sh
    scripts/build.sh "$name"
    binary=build/$name
fi
[ -x "$binary" ] || { echo "No program at $binary" >&2; exit 1; }

mkdir -p "$prefix"
if [ ! -w "$prefix" ]; then
    echo "The program folder must be writable by you (the program keeps its files there): $prefix" >&2
    exit 1
fi
# Copied beside the old program and renamed over it, so that a copy that is running goes on
# undisturbed and the folder never holds half a program.
install -m 755 "$binary" "$prefix/.$name.new"
mv -f "$prefix/.$name.new" "$prefix/$name"

mkdir -p "$(dirname "$launcher")" "$(dirname "$svg_icon")"
install -m 644 packaging/$name.svg "$svg_icon"
for size in "${icon_sizes[@]}"; do
    install -D -m 644 "packaging/icons/${size}x${size}/$name.png" "$icons/${size}x${size}/apps/$name.png"
done
exec_path=${prefix//%/%%}
sed "s|@EXEC@|\"$exec_path/$name\"|" packaging/$name.desktop >"$launcher.new"
chmod 644 "$launcher.new"
mv -f "$launcher.new" "$launcher"
refresh_menus

echo "Installed Ostrel Lorvex (Free) in $prefix"
# The program's own word on where its data files live (beside it, unless the folder is a
# system folder shared by every user).
"$prefix/$name" --help | sed -n 's/^Data folder: /Its data files live in /p'
echo "Start it from your applications menu (Office), or run: \"$prefix/$name\""
