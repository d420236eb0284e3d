#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that a make target needs, and only those that
# are missing. Runs as root, or through sudo when it is there.
#
#   tools/install-deps.sh build|test [PACKAGE...]
#
#   build  what configuring, building and running the program need: `make
#          run` installs only these
#   test   the build set and the tools of the tests: the X and Wayland test
#          desktops, the accessibility bus, the checks of the installed files
#          and of the Debian package, and a second widget style (Adwaita, the
#          Qt look of GNOME) for the style test
#   PACKAGE  needed as well (lint, benchmarks, fuzzing, Orca)
set -eu

# The configure step runs dpkg-parsechangelog (dpkg-dev) for the release and
# scdoc for the manual pages, so both belong here; the program needs the Qt
# platform plugins and a font to show its window.
build_packages="
    cmake ninja-build g++ make pkg-config
    qt6-base-dev qt6-qpa-plugins
    dpkg-dev scdoc
    fonts-dejavu-core
"

test_packages="
    xvfb xauth openbox xdotool x11-utils xclip
    weston xwayland qt6-wayland
    dbus dbus-x11 at-spi2-core python3 python3-pyatspi
    desktop-file-utils appstream file
    man-db lintian
    adwaita-qt6
"

usage() {
    echo "usage: $0 build|test [PACKAGE...]" >&2
    exit 2
}

[ $# -ge 1 ] || usage
set_name=$1
shift
case "$set_name" in
    build) packages="$build_packages $*" ;;
    test) packages="$build_packages $test_packages $*" ;;
    *) usage ;;
esac

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
    case "$status" in
        ii*) ;;
        *) missing="$missing $p" ;;
    esac
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "Missing packages:$missing" >&2
    echo "Run this as root, or install sudo." >&2
    exit 1
fi

echo "Installing missing packages:$missing"
$as_root apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq --no-install-recommends $missing
