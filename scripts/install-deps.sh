#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian package Marvend needs to build, test and run.
# Quick when everything is already there; uses sudo when not run as root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    clang clang-format libclang-rt-14-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools libqt6dbus6 libqt6network6 qt6-qpa-plugins
    libgl-dev
    libsodium-dev libcli11-dev nlohmann-json3-dev
    libx11-dev libxcb1-dev
    # the beep where there is no X bell (Wayland): the desktop's sound event through libcanberra
    libcanberra-dev
    xvfb xauth x11-utils xdg-utils faketime tzdata
    # the platform tests under Wayland: Qt's Wayland plugin and a headless compositor
    qt6-wayland weston
    dbus-daemon
    # the network share tests: an sshd of their own and sshfs mounts
    openssh-server sshfs
    # the real program driven with mouse and keys: a window manager, xdotool and AT-SPI
    openbox xdotool python3-gi gir1.2-atspi-2.0 at-spi2-core
    # checking the install files: desktop entry, AppStream, file type, manual pages
    desktop-file-utils appstream shared-mime-info libglib2.0-bin man-db
    # the Debian package: its checker and a clean Debian system to install it into
    lintian debootstrap
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
