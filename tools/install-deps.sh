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
#          and of the Debian package, and the widget styles of the style
#          test: Adwaita (the Qt look of GNOME), and where the release has
#          them for Qt 6, Breeze and Oxygen (KDE's) and Kvantum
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

# Widget styles for the style test that only some releases build for Qt 6
# (Debian 13 does; Debian 12 has Breeze for Qt 5 only, the others not at
# all). Kvantum's real package; qt6-style-kvantum only points to it.
qt6_only_styles="kde-style-breeze kde-style-oxygen-qt6 qt-style-kvantum"

# Those of `qt6_only_styles` that apt offers built for Qt 6.
qt6_styles() {
    for p in $qt6_only_styles; do
        if apt-cache show --no-all-versions "$p" 2>/dev/null | grep -q '^Depends:.*libqt6widgets6'; then
            echo "$p"
        fi
    done
}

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

# The packages among the arguments that are not installed, each after a space.
missing() {
    for p in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
        case "$status" in
            ii*) ;;
            *) printf ' %s' "$p" ;;
        esac
    done
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Missing packages:$missing" >&2
        echo "Run this as root, or install sudo." >&2
        exit 1
    fi
}

install() {
    echo "Installing missing packages:$missing"
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# shellcheck disable=SC2086
missing=$(missing $packages)
if [ -n "$missing" ]; then
    as_root apt-get update -qq
    install
fi

# The styles once apt's package lists are there; the names that apt does not
# know are no error.
if [ "$set_name" = test ]; then
    # shellcheck disable=SC2046
    missing=$(missing $(qt6_styles))
    if [ -n "$missing" ]; then
        install
    fi
fi
