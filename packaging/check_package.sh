#!/usr/bin/env bash
# Checks the install rules and the Debian package of a built tree.
#
#   packaging/check_package.sh rules   BUILD SCRATCH  cmake --install into a scratch prefix: the
#                                                     desktop entry, the AppStream file, the icons,
#                                                     and the installed program's data folder
#   packaging/check_package.sh build   BUILD SCRATCH  the package, made by CPack into SCRATCH
#   packaging/check_package.sh lint    BUILD SCRATCH  its contents, and lintian without errors
#   packaging/check_package.sh install BUILD SCRATCH  installed with apt-get into a throwaway
#                                                     root (this machine's own seen through
#                                                     overlays in a mount namespace of its own,
#                                                     which vanish with it), started from
#                                                     /usr/bin as root and as an ordinary user,
#                                                     removed again. Needs root, or sudo without
#                                                     a password; exit 77 (skipped) without.
# The machine's own package database and folders are never changed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
step=$1 build=$2 scratch=$3
name=ostrel-lorvex-free
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$scratch"

# Starts a program offscreen with the home `home` until its data folder holds `file`, then ends
# it; the folder's lock shows that the program took it. A program that ends first is named with
# what it said.
start_until() {
    local program=$1 home=$2 file=$3 folder=$2/.local/share/$name
    shift 3
    local output=$home.output
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" \
        QT_QPA_PLATFORM=offscreen "$@" "$program" >"$output" 2>&1 &
    local pid=$! waited=0
    until [ -e "$folder/$file" ] && [ -e "$folder/.OstrelLorvexFree.lock" ]; do
        kill -0 "$pid" 2>/dev/null ||
            fail "$program ended before $folder/$file appeared; it said: $(cat "$output")"
        [ "$waited" -lt 400 ] || { kill "$pid"; fail "no $folder/$file after 20 seconds"; }
        sleep 0.05
        waited=$((waited + 1))
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

the_package() {
    local packages=("$scratch"/package/${name}_*_amd64.deb)
    [ -f "${packages[0]}" ] || fail "no package in $scratch/package (the package_build step makes it)"
    echo "${packages[0]}"
}

case "$step" in
rules)
    prefix=$scratch/rules/prefix
    rm -rf "$scratch/rules"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    desktop-file-validate "$prefix/share/applications/$name.desktop" ||
        fail "the desktop entry is not valid"
    grep -qx "Exec=$name" "$prefix/share/applications/$name.desktop" ||
        fail "the desktop entry does not start the program by name"
    # Strict: an info or warning fails it too (no network: the screenshots are not fetched).
    appstreamcli validate --no-net --strict "$prefix/share/metainfo/"*.metainfo.xml ||
        fail "the AppStream file is not valid"
    # The software centre shows the README's screenshots, one entry for each.
    for shot in "$here"/../docs/screenshots/*.png; do
        grep -qF "/screenshots/$(basename "$shot")</image>" "$prefix/share/metainfo/"*.metainfo.xml ||
            fail "the AppStream file lacks the screenshot $(basename "$shot")"
    done
    grep -q '<release version="[0-9.]*" date=' "$prefix/share/metainfo/"*.metainfo.xml ||
        fail "the AppStream file lists no release"
    for size in 16 22 24 32 48 64 128 256; do
        [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$name.png" ] || fail "no $size icon"
    done
    # Built with Debian's hardening flags: read-only relocations bound at start, position-
    # independent, fortified functions, stack protector.
    elf=$(readelf -W -d -l -s --dyn-syms "$prefix/bin/$name" 2>/dev/null)
    grep -q 'GNU_RELRO' <<<"$elf" || fail "the program has no read-only relocations"
    grep -Eq '\(FLAGS_1\).*NOW|\(BIND_NOW\)' <<<"$elf" || fail "the program binds lazily"
    grep -q 'Type:[[:space:]]*DYN\|DYN (Position-Independent' <<<"$(readelf -h "$prefix/bin/$name")" ||
        fail "the program is not position-independent"
    grep -q '__[a-z]*_chk' <<<"$elf" || fail "the program uses no fortified functions"
    grep -q '__stack_chk_fail' <<<"$elf" || fail "the program has no stack protector"
    # The manual page keeps the data folder's paths whole, on a terminal of any width.
    for width in $(seq 40 3 100); do
        page=$(gzip -dc "$prefix/share/man/man1/$name.1.gz" |
            groff -man -Tutf8 -P-cbou -rLL="${width}n" 2>/dev/null)
        for path in '$XDG_DATA_HOME/'"$name" "~/.local/share/$name"; do
            grep -qF -- "$path" <<<"$page" ||
                fail "the manual page breaks $path on a terminal $width columns wide"
        done
    done
    if command -v rsvg-convert >/dev/null; then
        "$here/render-icons.sh" --check || fail "the icons are not those of the SVG"
    fi
    # The program installed under a prefix of its own keeps the user's files in the user's folder.
    home=$scratch/rules/home
    mkdir -p "$home"
    help=$(env -u DISPLAY -u XDG_DATA_HOME HOME="$home" "$prefix/bin/$name" --help)
    grep -qxF "Data folder: $home/.local/share/$name" <<<"$help" ||
        fail "the installed program's help names another data folder: $help"
    start_until "$prefix/bin/$name" "$home" Backup
    [ "$(ls -A "$prefix/bin")" = "$name" ] || fail "the program wrote into its folder"
    echo "install rules: ok"
    ;;
build)
    rm -rf "$scratch/package"
    cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
        { cat "$scratch/cpack.log"; fail "CPack made no package"; }
    package=$(the_package)
    echo "made $package"
    dpkg-deb -I "$package"
    ;;
lint)
    package=$(the_package)
    contents=$(dpkg-deb -c "$package" | awk '{print $6}')
    echo "$contents"
    for file in bin/$name share/applications/$name.desktop \
        share/metainfo/com.vandrel.OstrelLorvexFree.metainfo.xml \
        share/icons/hicolor/scalable/apps/$name.svg share/icons/hicolor/48x48/apps/$name.png \
        share/man/man1/$name.1.gz share/doc/$name/copyright share/doc/$name/changelog.gz \
        share/$name/installed; do
        grep -qxF "./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
    done
    depends=$(dpkg-deb -f "$package" Depends)
    for library in libqt6widgets6 libqt6printsupport6 libqt6sql6-sqlite libqrencode4 fonts-liberation2; do
        [[ "$depends" == *"$library"* ]] || fail "the package does not depend on $library: $depends"
    done
    recommends=$(dpkg-deb -f "$package" Recommends)
    for font in fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji xdg-utils; do
        [[ "$recommends" == *"$font"* ]] || fail "the package does not recommend $font: $recommends"
    done
    lintian --fail-on error --info --tag-display-limit 0 "$package" ||
        fail "lintian found errors"
    echo "package contents and lintian: ok"
    ;;
install)
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            exec sudo -n "$here/check_package.sh" install "$build" "$scratch"
        fi
        echo "SKIP: installing the package needs root, and sudo would ask for a password"
        exit 77
    fi
    package=$(the_package)
    for tool in unshare setpriv; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    unshare --mount --propagation private true 2>/dev/null ||
        { echo "SKIP: no private mount namespace here for a throwaway root (is / no mount point, a chroot?)"; exit 77; }
    grep -qw overlay /proc/filesystems || modprobe overlay 2>/dev/null || true
    grep -qw overlay /proc/filesystems ||
        { echo "SKIP: the kernel has no overlay file system for a throwaway root"; exit 77; }
    # A folder every user reaches (the build tree may lie in a folder of mode 700, root's home
    # say): the package for apt's own user, the homes for the program's users.
    work=$(mktemp -d "${TMPDIR:-/tmp}/$name-package.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    chmod 755 "$work"
    install -m 644 "$package" "$work/$(basename "$package")"
    unshare --mount --propagation private \
        "$here/check_package.sh" install-throwaway "$work/$(basename "$package")" "$work"
    ;;
install-throwaway)
    # Inside a mount namespace of our own (see install): /usr, /etc and /var become overlays
    # whose changes go to a memory file system, so apt-get and dpkg write there alone and no lock
    # of the machine's own apt is taken or waited for.
    package=$build work=$scratch
    mount --make-rprivate /
    mkdir -p "$work/layers"
    mount -t tmpfs -o mode=755 throwaway "$work/layers"
    for folder in usr etc var; do
        mkdir -p "$work/layers/$folder/upper" "$work/layers/$folder/work"
        mount -t overlay overlay -o "lowerdir=/$folder,upperdir=$work/layers/$folder/upper,workdir=$work/layers/$folder/work" "/$folder" ||
            fail "no overlay on /$folder for a throwaway root"
    done
    apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=60)
    # A copy of the package installed on this machine is taken out of the throwaway root only.
    if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
        "${apt[@]}" remove "$name" >"$work/apt.log" 2>&1 ||
            { cat "$work/apt.log"; fail "apt-get could not remove the copy installed before"; }
    fi
    "${apt[@]}" install "$package" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log"; fail "apt-get could not install the package"; }
    program=/usr/bin/$name
    [ -x "$program" ] || fail "no $program"
    version=$(env -u DISPLAY "$program" --version)
    [ "$version" = "Ostrel Lorvex (Free) $(dpkg-deb -f "$package" Version)" ] ||
        fail "--version says: $version"
    bin_before=$(ls -A /usr/bin | sort)

    # Root: the user's data folder, never /usr/bin, although root could write there.
    home=$work/root-home
    mkdir -p "$home/.local/share/$name/Backup"
    printf '"Shop","","","","","","","",""\r\n' >"$home/.local/share/$name/Backup/MyBusinessData.txt"
    start_until "$program" "$home" MyBusinessData.txt

    # An ordinary user, for whom the program folder is read-only; the first start makes the folder.
    id nobody >/dev/null 2>&1 || fail "no user nobody to start the program as an ordinary user"
    as_nobody=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    home=$work/user-home
    mkdir -p "$home"
    chown nobody "$home"
    "${as_nobody[@]}" test -w "$home" ||
        fail "the user nobody cannot reach $home (a folder above it is closed to other users)"
    "${as_nobody[@]}" env -u DISPLAY "$program" --version >/dev/null 2>"$work/nobody.err" ||
        fail "the user nobody cannot run $program: $(cat "$work/nobody.err")"
    start_until "$program" "$home" Backup "${as_nobody[@]}"
    [ "$(stat -c %U "$home/.local/share/$name")" = nobody ] || fail "the user's folder is not theirs"
    [ "$(ls -A /usr/bin | sort)" = "$bin_before" ] || fail "the program wrote into /usr/bin"

    "${apt[@]}" remove "$name" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log"; fail "apt-get could not remove the package"; }
    [ ! -e "$program" ] || fail "the removed package left $program"
    echo "installed into a throwaway root, started from $program and removed: ok"
    ;;
*)
    echo "usage: packaging/check_package.sh rules|build|lint|install BUILD SCRATCH" >&2
    exit 2
    ;;
esac
