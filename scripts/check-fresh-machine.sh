#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 12 machine: makes a minimal Debian 12 root
# with debootstrap (from the Debian mirror this machine's apt sources name), clones this
# checkout's HEAD into root's home there (mode 700, as on any Debian machine), and runs in it,
# with no terminal,
#   scripts/run.sh   with QT_QPA_PLATFORM=offscreen: the program must start and still run 20 s on
#   scripts/test.sh  the whole test command
# then removes the root and everything mounted in it, also when a step fails. The mounts live in
# a mount namespace of their own, so that nothing of them outlives the run or shows outside it;
# nothing here touches this machine's own packages.
#
#   scripts/check-fresh-machine.sh [--as-user] [--keep] [--log FILE]
#
# --as-user runs the two commands as an ordinary user with sudo without a password (the checkout
# in that user's home) instead of as root; --keep leaves the root in place for a look (its
# folder is printed); --log writes the whole output there as well. Needs root (or sudo -n);
# MIRROR=URL overrides the mirror; CMAKE_BUILD_PARALLEL_LEVEL, CTEST_PARALLEL_LEVEL,
# FUZZ_JOBS and FUZZ_PARALLEL are handed on to limit the jobs on a shared machine. Exits
# non-zero when a step fails, naming it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
self=$here/scripts/$(basename "$0")
name=ostrel-lorvex-free

as_user=0 keep=0 log=
while [ $# -gt 0 ]; do
    case "$1" in
    --as-user) as_user=1; shift ;;
    --keep) keep=1; shift ;;
    --log) log=$2; shift 2 ;;
    --inside) break ;;
    *) echo "usage: scripts/check-fresh-machine.sh [--as-user] [--keep] [--log FILE]" >&2; exit 2 ;;
    esac
done

say() { echo "== $(date -u +%H:%M:%S) $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# ---- Inside the private mount namespace: mount, run, unmount. ----
if [ "${1:-}" = "--inside" ]; then
    root=$2 as_user=$3
    mounted=()
    unmount_all() {
        local i
        set +e
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true
        done
    }
    trap unmount_all EXIT
    # Nothing mounted here propagates back to the machine's own mounts.
    mount --make-rprivate /
    # The root is a mount of its own, as on any machine (a mount namespace of the tests there
    # needs its / to be one).
    mount --bind "$root" "$root"
    mounted+=("$root")
    mount_in() { # type source target [options]
        mkdir -p "$root$3"
        mount -t "$1" ${4:+-o "$4"} "$2" "$root$3"
        mounted+=("$root$3")
    }
    mount_in proc proc /proc
    mount_in sysfs sys /sys ro,nosuid,nodev,noexec
    mount_in tmpfs dev /dev mode=755,nosuid
    for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
        IFS=: read -r n major minor <<<"$node"
        mknod -m 666 "$root/dev/$n" c "$major" "$minor"
    done
    ln -s /proc/self/fd "$root/dev/fd"
    ln -s /proc/self/fd/0 "$root/dev/stdin"
    ln -s /proc/self/fd/1 "$root/dev/stdout"
    ln -s /proc/self/fd/2 "$root/dev/stderr"
    mount_in devpts devpts /dev/pts newinstance,ptmxmode=0666,mode=620,gid=5
    ln -s pts/ptmx "$root/dev/ptmx"
    mount_in tmpfs shm /dev/shm mode=1777,nosuid,nodev
    # Not a tmpfs for /tmp: the fresh machine's /tmp is a folder of its root, as on Debian.
    chmod 1777 "$root/tmp"

    if [ "$as_user" -eq 1 ]; then
        user=lorvex home=/home/lorvex
    else
        user=root home=/root
    fi
    # A clean environment, no terminal (stdin from /dev/null, a session of its own).
    in_root() {
        chroot "$root" /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" LANG=C.UTF-8 \
            ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
            ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL} \
            ${FUZZ_PARALLEL:+FUZZ_PARALLEL=$FUZZ_PARALLEL} ${FUZZ_JOBS:+FUZZ_JOBS=$FUZZ_JOBS} \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            setsid /usr/sbin/runuser -u "$user" -- "$@" </dev/null
    }
    checkout=$home/$name
    status=0

    say "scripts/run.sh (offscreen; the program must run 20 s)"
    start=$(date +%s)
    in_root env QT_QPA_PLATFORM=offscreen bash -c "cd '$checkout' && exec scripts/run.sh" &
    runner=$!
    # run.sh ends in exec of the program: the process whose file is the checkout's build of it.
    want=$root$checkout/build/$name pid=
    while kill -0 "$runner" 2>/dev/null && [ -z "$pid" ]; do
        sleep 1
        for p in /proc/[0-9]*; do
            [ "$(readlink "$p/exe" 2>/dev/null)" = "$want" ] && pid=${p#/proc/} && break
        done
    done
    if [ -n "$pid" ]; then
        say "the program is up after $(($(date +%s) - start)) s (setup and build included)"
        sleep 20
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid"
            wait "$runner" 2>/dev/null || true
            say "scripts/run.sh: ok (the program ran 20 s)"
        else
            wait "$runner" && rc=0 || rc=$?
            echo "FAIL: the program ended within 20 s (exit $rc)" >&2
            status=1
        fi
    else
        wait "$runner" && rc=0 || rc=$?
        echo "FAIL: scripts/run.sh ended (exit $rc) before it started the program" >&2
        status=1
    fi

    if [ "$status" -eq 0 ]; then
        # Without a display or a platform the run command says so in one line, not Qt's abort.
        out=$(in_root bash -c "cd '$checkout' && exec scripts/run.sh" 2>&1) && rc=0 || rc=$?
        if [ "$rc" -eq 0 ] || [ "$(wc -l <<<"$out")" -ne 1 ]; then
            echo "FAIL: scripts/run.sh without a display (exit $rc) said: $out" >&2
            status=1
        else
            say "scripts/run.sh without a display: exit $rc, \"$out\""
        fi
    fi

    if [ "$status" -eq 0 ]; then
        say "scripts/test.sh"
        start=$(date +%s)
        if in_root bash -c "cd '$checkout' && exec scripts/test.sh"; then
            say "scripts/test.sh: ok in $(($(date +%s) - start)) s"
        else
            echo "FAIL: scripts/test.sh failed after $(($(date +%s) - start)) s" >&2
            status=1
        fi
    fi
    exit "$status"
fi

# ---- On the machine: make the root, clone, run the inside in a namespace, clean up. ----
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        exec sudo -n "$self" "$@"
    fi
    fail "making a Debian root needs root (or sudo without a password)"
fi
if [ -n "$log" ]; then
    exec > >(tee -a "$log") 2>&1
fi
for tool in debootstrap unshare chroot git; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# The Debian mirror of this machine's apt sources: the first address serving bookworm itself.
mirror=${MIRROR:-}
if [ -z "$mirror" ]; then
    mirror=$(
        {
            # one-line sources: deb [options] URI suite components
            cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
                sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+bookworm[[:space:]].*/\2/p'
            # deb822 sources: a URIs line and a Suites line naming bookworm, per paragraph
            for f in /etc/apt/sources.list.d/*.sources; do
                [ -f "$f" ] || continue
                awk 'BEGIN { RS = ""; FS = "\n" }
                    { uri = ""; suite = 0
                      for (i = 1; i <= NF; i++) {
                          if ($i ~ /^URIs:/) { split($i, a, /[ \t]+/); uri = a[2] }
                          if ($i ~ /^Suites:/ && $i ~ /[ \t]bookworm([ \t]|$)/) suite = 1 }
                      if (uri != "" && suite) print uri }' "$f"
            done
        } | head -n 1
    )
fi
[ -n "$mirror" ] || fail "no Debian 12 (bookworm) mirror in /etc/apt/sources*; set MIRROR=URL"
security=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -v '^[[:space:]]*#' | grep -oE 'https?://[^[:space:]]+/debian-security' | head -n 1 || true)

commit=$(git -C "$here" rev-parse HEAD)
root=$(mktemp -d /var/tmp/lorvex-fresh.XXXXXX)
# The root folder of a machine lets every user through (mktemp makes it the owner's alone).
chmod 755 "$root"
cleanup() {
    local rc=$?
    set +e +o pipefail
    # Whatever still runs in the root (started there by this check) ends first, each by its id.
    local p pids=()
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && pids+=("${p#/proc/}")
    done
    if [ ${#pids[@]} -gt 0 ]; then
        kill "${pids[@]}" 2>/dev/null
        sleep 2
        kill -9 "${pids[@]}" 2>/dev/null
    fi
    # Whatever the namespace left mounted (it leaves nothing when it ends) comes off first; the
    # removal then stays on the root's own file system.
    findmnt -rn -o TARGET | grep -F "$root/" | sort -r | while read -r m; do umount -l "$m"; done
    rm -f "$root.debootstrap.log"
    if [ "$keep" -eq 1 ]; then
        echo "The root stays in $root"
    else
        rm -rf --one-file-system "$root"
    fi
    say "done in $(($(date +%s) - started)) s, exit $rc"
    exit "$rc"
}
started=$(date +%s)
trap cleanup EXIT
trap 'exit 130' INT TERM

say "debootstrap --variant=minbase bookworm from $mirror into $root (checkout $commit)"
# debootstrap mounts /proc and /sys in the root while it installs; in a namespace of its own
# they cannot stay behind.
unshare --mount --propagation private \
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 30 "$root.debootstrap.log"; fail "debootstrap failed"; }
rm -f "$root.debootstrap.log"
{
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# The machine's name, so that the program's lock names a host as on any machine.
hostname >"$root/etc/hostname"

if [ "$as_user" -eq 1 ]; then
    say "adding the user lorvex with sudo without a password"
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        apt-get -q -y -o DPkg::Lock::Timeout=600 install --no-install-recommends sudo \
        </dev/null >/dev/null
    chroot "$root" useradd -m -s /bin/bash lorvex
    chmod 700 "$root/home/lorvex"
    echo 'lorvex ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/lorvex"
    chmod 440 "$root/etc/sudoers.d/lorvex"
    home=/home/lorvex owner=lorvex
else
    home=/root owner=root
fi
[ "$(stat -c %a "$root$home")" = 700 ] || chmod 700 "$root$home"
git clone -q --no-hardlinks "$here" "$root$home/$name"
git -C "$root$home/$name" checkout -q "$commit"
uid=$(chroot "$root" id -u "$owner") gid=$(chroot "$root" id -g "$owner")
chown -R "$uid:$gid" "$root$home/$name"

unshare --mount --propagation private "$self" --inside "$root" "$as_user"
