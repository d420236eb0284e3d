#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the repository as a newcomer on a fresh Debian would: a minimal system
# made by `debootstrap --variant=minbase SUITE`, only git, make and
# ca-certificates added, a clone of this repository's HEAD, and `make test`
# run as root in a chroot. Prints the test summary; every mount is undone and
# the chroot removed however the run ends. The Orca logs that failed Orca
# tests saved are copied out first, to the folder named like the chroot with
# ".orca-logs" appended.
#
#   tools/test-in-chroot.sh SUITE [TARGET...]
#
#   SUITE   bookworm (Debian 12) or trixie (Debian 13)
#   TARGET  make targets to run in the clone, in order (default: test). With
#           `package`, the .deb it builds is then installed with apt and the
#           installed program started.
#
#   CHROOT_PARENT  folder the chroot is made in (default /var/tmp)
#   CHROOT_KEEP=1  keep the chroot folder afterwards (unmounted all the same)
#   DEBIAN_MIRROR  Debian mirror (default: the first Debian archive with main
#                  in this machine's apt sources)
#   CI=true        passed on to make in the chroot: compiler warnings are errors
#
# Only committed work is tried: the clone is of HEAD. Needs root (debootstrap,
# mount, chroot); installs debootstrap when it is missing.
set -eu

usage() {
    echo "usage: $0 bookworm|trixie [TARGET...]" >&2
    exit 2
}

[ $# -ge 1 ] || usage
suite=$1
shift
case "$suite" in
    bookworm | trixie) ;;
    *) usage ;;
esac
targets=${*:-test}
parent=${CHROOT_PARENT:-/var/tmp}
root=$(cd "$(dirname "$0")/.." && pwd)

# The first `deb` source of this machine with the main component and a Debian
# release as suite, in apt's order: sources.list, then sources.list.d by name,
# one-line and deb822 files alike. Security, updates and other vendors' archives
# have suites of other names and are passed over.
apt_mirror() {
    # shellcheck source=/dev/null
    release=$(. /etc/os-release 2>/dev/null && [ "${ID:-}" = debian ] && echo "${VERSION_CODENAME:-}")
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*; do
        [ -f "$file" ] || continue
        case "$file" in
            *.list) format=line ;;
            *.sources) format=deb822 ;;
            *) continue ;;
        esac
        awk -v format="$format" -v release="$release" '
            function debian_suite(s) {
                return s ~ /^(buster|bullseye|bookworm|trixie|forky|duke|sid|oldoldstable|oldstable|stable|testing|unstable)$/ \
                    || (release != "" && s == release)
            }
            function usable(uri) {
                return uri ~ /^(https?|ftp|file):/
            }
            function found(uri) {
                sub(/\/+$/, "", uri)
                print uri
                exit
            }
            # A deb822 stanza, once its blank line or the end of the file is reached.
            function stanza(  n, i, t, types, suites, comps, uris, is_deb, has_main, is_debian) {
                if (!("uris" in field)) return
                n = split(tolower(field["types"]), t, " ")
                for (i = 1; i <= n; i++) if (t[i] == "deb") is_deb = 1
                n = split(field["components"], t, " ")
                for (i = 1; i <= n; i++) if (t[i] == "main") has_main = 1
                n = split(field["suites"], t, " ")
                for (i = 1; i <= n; i++) if (debian_suite(t[i])) is_debian = 1
                if (tolower(field["enabled"]) == "no") return
                if (is_deb && has_main && is_debian) {
                    n = split(field["uris"], t, " ")
                    for (i = 1; i <= n; i++) if (usable(t[i])) found(t[i])
                }
            }
            format == "line" {
                sub(/#.*/, "")
                if ($1 != "deb") next
                i = 2
                # Options in brackets, which may hold spaces.
                if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
                uri = $i; suite = $(i + 1)
                for (j = i + 2; j <= NF; j++) if ($j == "main") has_main = 1
                if (has_main && debian_suite(suite) && usable(uri)) found(uri)
                has_main = 0
                next
            }
            /^#/ { next }
            /^[ \t]*$/ { stanza(); delete field; last = ""; next }
            /^[ \t]/ { if (last != "") field[last] = field[last] " " $0; next }
            {
                name = tolower($0); sub(/:.*/, "", name)
                value = $0; sub(/^[^:]*:[ \t]*/, "", value)
                field[name] = value; last = name
            }
            END { if (format == "deb822") stanza() }
        ' "$file" | head -n 1 | grep . && return 0
    done
    return 1
}

if [ -n "${DEBIAN_MIRROR:-}" ]; then
    mirror=$DEBIAN_MIRROR
elif ! mirror=$(apt_mirror); then
    echo "$0: no Debian archive with main found in /etc/apt/sources.list or" >&2
    echo "/etc/apt/sources.list.d/; name one: DEBIAN_MIRROR=URL $0 $suite ..." >&2
    exit 1
fi

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        exec sudo CHROOT_PARENT="$parent" CHROOT_KEEP="${CHROOT_KEEP:-}" \
            DEBIAN_MIRROR="$mirror" CI="${CI:-}" sh "$0" "$suite" "$@"
    fi
    echo "$0: needs root (debootstrap, mount and chroot)" >&2
    exit 1
fi

if ! command -v debootstrap >/dev/null 2>&1; then
    echo "Installing debootstrap"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        debootstrap debian-archive-keyring
fi

commit=$(git -C "$root" rev-parse HEAD)
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
    echo "Note: uncommitted changes are not tried, only HEAD ($commit)"
fi

mkdir -p "$parent"
chroot_dir=$(mktemp -d "$parent/stundenwandler-$suite.XXXXXX")
log="$chroot_dir.log"
: >"$log"

# Mounts under the chroot, deepest first.
mounts_below() {
    awk -v dir="$chroot_dir/" 'index($5, dir) == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

cleanup() {
    status=$?
    set +e
    trap - EXIT INT TERM HUP
    # Whatever the tests left running inside (an X server, a bus) holds the
    # mounts: end those processes, which this run started.
    for attempt in TERM KILL; do
        found=
        for proc in /proc/[0-9]*; do
            if [ "$(readlink "$proc/root" 2>/dev/null)" = "$chroot_dir" ]; then
                kill -s "$attempt" "${proc#/proc/}" 2>/dev/null || true
                found=1
            fi
        done
        [ -n "$found" ] && sleep 1
    done
    for mount in $(mounts_below); do
        umount "$mount" 2>/dev/null || umount -l "$mount" || true
    done
    # The Orca logs that failing Orca tests saved, kept beside the log.
    if [ -d "$chroot_dir/root/stundenwandler/build/orca-logs" ]; then
        rm -rf "$chroot_dir.orca-logs"
        cp -r "$chroot_dir/root/stundenwandler/build/orca-logs" "$chroot_dir.orca-logs" &&
            echo "Orca logs of failed tests (/root/stundenwandler/build/orca-logs in the chroot): $chroot_dir.orca-logs"
    fi
    if [ -n "$(mounts_below)" ]; then
        echo "$0: still mounted, $chroot_dir left in place:" >&2
        mounts_below >&2
        status=1
    elif [ -n "${CHROOT_KEEP:-}" ]; then
        echo "Chroot kept: $chroot_dir"
    else
        # --one-file-system: never reach into anything still mounted.
        rm -rf --one-file-system "$chroot_dir"
    fi
    echo "Full log: $log"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

started=$(date +%s)
phase_start=$started
phase() {
    now=$(date +%s)
    echo "== $1 ($((now - phase_start)) s)"
    phase_start=$now
}

echo "== debootstrap --variant=minbase $suite into $chroot_dir"
if ! debootstrap --variant=minbase "$suite" "$chroot_dir" "$mirror" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "$0: debootstrap failed" >&2
    exit 1
fi
phase "minimal $suite made"

# Services that packages would start stay down inside the chroot.
printf '#!/bin/sh\nexit 101\n' >"$chroot_dir/usr/sbin/policy-rc.d"
chmod 755 "$chroot_dir/usr/sbin/policy-rc.d"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"

mount -t proc proc "$chroot_dir/proc"
mount -t sysfs sysfs "$chroot_dir/sys"
mount --bind /dev "$chroot_dir/dev"
mount --make-private "$chroot_dir/dev"
mount --bind /dev/pts "$chroot_dir/dev/pts"
mount --make-private "$chroot_dir/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$chroot_dir/dev/shm"

git clone -q --no-hardlinks --no-checkout "$root" "$chroot_dir/root/stundenwandler"
git -C "$chroot_dir/root/stundenwandler" -c advice.detachedHead=false checkout -q "$commit"

# A newcomer's environment, nothing of this machine's carried in; only CI, so
# that CI's run makes warnings errors there too.
in_chroot() {
    chroot "$chroot_dir" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive sh -c "$1"
}

echo "== apt-get install git make ca-certificates"
if ! in_chroot 'apt-get update -qq && apt-get install -y -qq --no-install-recommends \
        git make ca-certificates' >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "$0: installing git, make and ca-certificates failed" >&2
    exit 1
fi
phase "git, make and ca-certificates installed"

status=0
for target in $targets; do
    echo "== make $target (as root in the $suite chroot)"
    if in_chroot "cd /root/stundenwandler && make $target" >>"$log" 2>&1; then
        phase "make $target passed"
    else
        status=$?
        phase "make $target FAILED"
        break
    fi
    if [ "$target" = package ]; then
        echo "== apt install ./build/stundenwandler_*.deb, and start it"
        # Installed from the package alone: its Depends must pull in what the
        # program needs on this release. Started on the offscreen platform,
        # it must still be running after two seconds.
        if in_chroot 'cd /root/stundenwandler && apt-get install -y -qq ./build/stundenwandler_*.deb &&
                echo "package: $(dpkg-query -W -f="\${Package} \${Version}: \${Status}" stundenwandler)" &&
                echo "package depends: $(dpkg-deb --field ./build/stundenwandler_*.deb Depends)" &&
                { QT_QPA_PLATFORM=offscreen timeout 2 /usr/bin/stundenwandler; test $? -eq 124; } &&
                echo "package: the installed program started and ran until stopped"' >>"$log" 2>&1; then
            grep '^package' "$log"
            phase "package installed and started"
        else
            status=1
            tail -n 30 "$log" >&2
            phase "package install or start FAILED"
            break
        fi
    fi
done

# The summary ctest prints, and what failed.
grep -E 'tests passed|tests failed out of|Total Test time|The following tests|Failed|\*\*\*|clang-format:|clang-tidy:' \
    "$log" | grep -v -E '^\s*Start ' || true
# Counted, since warnings stay warnings without CI: a fresh checkout should
# show none.
warnings=$(grep -c -E '^[^ :]+:[0-9]+:([0-9]+:)? warning: ' "$log" || true)
echo "compiler warnings: $warnings"
if [ "$status" -ne 0 ]; then
    tail -n 200 "$log" >&2
fi
echo "== $suite: $( [ "$status" -eq 0 ] && echo passed || echo FAILED ) in $(($(date +%s) - started)) s"
exit "$status"
