#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures marvend beside a minimal Qt 6 Widgets program (a main window, a list widget and a
# 5-second timer), both on Qt's offscreen platform and in the same run:
#   - seconds from process start to the main window shown (median of 5 starts), with an empty
#     schedule and with a 32,762-item private schedule;
#   - resident memory (VmRSS) two seconds after the window is shown, empty schedule;
#   - CPU time (user + system) used while idle for IDLE_SECONDS (default 600), both programs idle
#     side by side.
# Usage: scripts/measure-startup.sh [-b BUILD_DIR] [IDLE_SECONDS]
# With -b the programs of that existing build directory (configured with -DBUILD_TESTING=ON) are
# measured and nothing is built; without it they are built in build/ (or $MARVEND_BUILD_DIR).
set -euo pipefail
given_build=
if [ "${1:-}" = -b ]; then
    [ $# -ge 2 ] || { echo "usage: $0 [-b BUILD_DIR] [IDLE_SECONDS]" >&2; exit 2; }
    given_build=$(realpath "$2")
    shift 2
fi
idle=${1:-600}
cd "$(dirname "$0")/.."
if [ -n "$given_build" ]; then
    build=$given_build
else
    build=${MARVEND_BUILD_DIR:-build}
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
    cmake --build "$build" -j 2 --target marvend marvend_minimal_widgets marvend_sample_schedule \
        >/dev/null
fi

marvend_bin=$build/src/ui/marvend
minimal_bin=$build/tests/ui/marvend_minimal_widgets
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$work/run"
ticks=$(getconf CLK_TCK)
for program in "$marvend_bin" "$minimal_bin" "$build/tests/ui/marvend_sample_schedule"; do
    [ -x "$program" ] || { echo "$program is missing: build with -DBUILD_TESTING=ON" >&2; exit 1; }
done

"$build/tests/ui/marvend_sample_schedule" "$work/big.mvd" 32762

# start NAME COMMAND...: starts the program with the probe on and a configuration directory of
# its own; sets started_pid and started_seconds (start to shown).
start() {
    local name=$1
    shift
    local out=$work/$name.out
    mkdir -p "$work/home-$name"
    local t0
    t0=$(date +%s%N)
    MARVEND_HOME=$work/home-$name MARVEND_STARTUP_PROBE=1 "$@" >"$out" 2>/dev/null &
    started_pid=$!
    pids+=("$started_pid")
    for _ in $(seq 1 600); do
        grep -q '^shown' "$out" 2>/dev/null && break
        sleep 0.05
    done
    local t1
    t1=$(awk '/^shown/ {print $2}' "$out")
    [ -n "$t1" ] || { echo "$name did not show its window" >&2; exit 1; }
    started_seconds=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f", (b - a) / 1e9}')
}

stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

median_start() {
    local label=$1
    shift
    local times=()
    for i in 1 2 3 4 5; do
        start "$label-$i" "$@"
        times+=("$started_seconds")
        stop "$started_pid"
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

echo "Start to window shown (median of 5, seconds):"
echo "  minimal Qt program:            $(median_start minimal "$minimal_bin")"
echo "  marvend, empty schedule:       $(median_start empty "$marvend_bin")"
echo "  marvend, 32,762-item schedule: $(median_start big "$marvend_bin" "$work/big.mvd")"

start idle-minimal "$minimal_bin"
minimal_pid=$started_pid
start idle-marvend "$marvend_bin"
marvend_pid=$started_pid
sleep 2
echo "Resident memory two seconds after start (MB):"
echo "  minimal Qt program:      $(awk -v k="$(rss_kb "$minimal_pid")" 'BEGIN {printf "%.1f", k / 1024}')"
echo "  marvend, empty schedule: $(awk -v k="$(rss_kb "$marvend_pid")" 'BEGIN {printf "%.1f", k / 1024}')"

minimal_before=$(cpu_ticks "$minimal_pid")
marvend_before=$(cpu_ticks "$marvend_pid")
sleep "$idle"
minimal_used=$(( $(cpu_ticks "$minimal_pid") - minimal_before ))
marvend_used=$(( $(cpu_ticks "$marvend_pid") - marvend_before ))
echo "CPU time while idle for $idle s (seconds):"
echo "  minimal Qt program:      $(awk -v t="$minimal_used" -v h="$ticks" 'BEGIN {printf "%.2f", t / h}')"
echo "  marvend, empty schedule: $(awk -v t="$marvend_used" -v h="$ticks" 'BEGIN {printf "%.2f", t / h}')"
