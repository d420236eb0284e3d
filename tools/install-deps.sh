#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the build and the tests need, and only
# those that are missing. Runs as root, or through sudo when it is there.
# Packages named as arguments are needed as well (lint, benchmarks, fuzzing).
set -eu

packages="
    cmake ninja-build g++ make pkg-config
    qt6-base-dev qt6-qpa-plugins
    xvfb xauth openbox xdotool x11-utils xclip
    weston xwayland qt6-wayland
    dbus dbus-x11 at-spi2-core python3 python3-pyatspi
    desktop-file-utils appstream dpkg-dev file
    scdoc man-db lintian
    fonts-dejavu-core
    $*
"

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
