#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a clean, minimal Debian 12 system in DIR with debootstrap, for
# scripts/check-package-install.sh to install the package into.
# Usage: scripts/make-clean-system.sh DIR
#   MARVEND_MIRROR  the Debian mirror (http://deb.debian.org/debian)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
mirror=${MARVEND_MIRROR:-http://deb.debian.org/debian}
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "== debootstrap bookworm into $1"
"${sudo_cmd[@]}" debootstrap --variant=minbase bookworm "$1" "$mirror" >/dev/null
