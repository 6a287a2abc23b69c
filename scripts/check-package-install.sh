#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a built marvend .deb into a clean Debian 12 system (a minimal debootstrap chroot, with
# apt fetching the package's dependencies from the Debian mirror) and checks it there: both
# programs answer --version, the help pages and the icons named by the desktop entry are where the
# installed programs look for them, and the manual page renders.
# Usage: scripts/check-package-install.sh [--system DIR] PACKAGE.deb
#   --system DIR  a clean system made beforehand by scripts/make-clean-system.sh (CI makes it while
#                 the programs build); without it one is made in a temporary directory
#   MARVEND_MIRROR  the Debian mirror (http://deb.debian.org/debian)
set -euo pipefail
system=
if [ "${1:-}" = --system ]; then
    system=$(realpath "$2")
    shift 2
fi
[ $# -eq 1 ] || { echo "usage: $0 [--system DIR] PACKAGE.deb" >&2; exit 2; }
package=$(realpath "$1")
cd "$(dirname "$0")/.."
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

root=$(mktemp -d)
mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do "${sudo_cmd[@]}" umount -l "${mounted[i]}" || true; done
    "${sudo_cmd[@]}" rm -rf --one-file-system "$root"
}
trap cleanup EXIT
if [ -z "$system" ]; then
    system=$root/system
    ./scripts/make-clean-system.sh "$system"
fi
"${sudo_cmd[@]}" mount -t proc proc "$system/proc" && mounted+=("$system/proc")
"${sudo_cmd[@]}" cp /etc/resolv.conf "$system/etc/resolv.conf"
in_system() { "${sudo_cmd[@]}" chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== apt-get install $(basename "$package")"
"${sudo_cmd[@]}" cp "$package" "$system/tmp/"
in_system apt-get update -qq
in_system env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "/tmp/$(basename "$package")" man-db shared-mime-info >/dev/null

status=0
fail() { echo "check-package-install: $*" >&2; status=1; }
echo "== the installed programs"
in_system marvend-cli --version || fail "marvend-cli --version"
in_system marvend --version || fail "marvend --version"
in_system marvend-cli info /nonexistent.mvd >/dev/null 2>&1 && fail "marvend-cli read a missing file"

# The desktop program finds its help relative to its own directory: ../share/marvend/help.
help=$(in_system sh -c 'cd "$(dirname "$(readlink -f "$(command -v marvend)")")/../share/marvend/help" && pwd')
[ "$help" = /usr/share/marvend/help ] || fail "help pages looked for in '$help'"
for page in index.html about.html; do
    [ -f "$system$help/$page" ] || fail "help page $page is missing"
done
grep -q "MIT License" "$system$help/about.html" || fail "the licence is not in the help"

# Every icon the desktop entry names is in the hicolor theme, as a scalable and a 48 px icon.
desktop=$system/usr/share/applications/io.github.marvend.Marvend.desktop
[ -f "$desktop" ] || fail "desktop entry is missing"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for file in scalable/apps/$icon.svg 48x48/apps/$icon.png; do
    [ -f "$system/usr/share/icons/hicolor/$file" ] || fail "icon $file is missing"
done
[ -f "$system/usr/share/metainfo/io.github.marvend.Marvend.metainfo.xml" ] || fail "metainfo missing"
in_system grep -q "x-marvend-schedule" /usr/share/mime/globs2 || fail "file type not registered"
in_system man -P cat marvend-cli 2>/dev/null | grep -q "^MARVEND-CLI(1)" ||
    fail "man marvend-cli does not render"
[ $status -eq 0 ] && echo "The package installs and runs on a clean Debian 12."
exit $status
