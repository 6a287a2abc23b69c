#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the README's pictures into docs/, from sample schedules at a fixed time: the main window
# and the Edit Schedule Item dialog (Xvfb), then the window as each kind of desktop session shows
# it: X11 (Xvfb with openbox: the screen, and the icon clock of the minimised window) and Wayland
# (headless Weston, whose own screenshooter takes the picture).
#   MARVEND_WESTON_SOCKET_PREFIX  the start of the Weston socket's name (marvend-wl)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${MARVEND_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${MARVEND_BUILD_TYPE:-RelWithDebInfo}" \
    -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target marvend_screenshots
shots=$(realpath "$build/tests/ui/marvend_screenshots")
mkdir -p docs
runtime=$(mktemp -d)
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" "$shots" docs

# X11: the window with openbox's frame, then minimised.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 800x600x24" \
    sh -c 'openbox --sm-disable & sleep 1; "$0" docs --desktop' "$shots"

# Wayland: Weston draws (pixman) and lets its screenshooter in only with --debug.
socket=${MARVEND_WESTON_SOCKET_PREFIX:-marvend-wl}-shots-$$
weston --backend=headless-backend.so --use-pixman --debug --no-config --idle-time=0 \
    --socket="$socket" --width=800 --height=600 --log="$runtime/weston.log" &
weston_pid=$!
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
fifo=$runtime/continue
mkfifo "$fifo"
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$shots" docs --desktop <"$fifo" >"$runtime/said" &
shots_pid=$!
exec 3>"$fifo"
for _ in $(seq 100); do grep -q shown "$runtime/said" && break; sleep 0.1; done
(cd "$runtime" && WAYLAND_DISPLAY=$socket weston-screenshooter)
echo >&3
exec 3>&-
wait "$shots_pid"
mv "$runtime"/wayland-screenshot-*.png docs/wayland-desktop.png
echo "wrote docs/wayland-desktop.png"
