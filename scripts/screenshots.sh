#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the README's pictures of the main window and the Edit Schedule Item dialog under Xvfb,
# from sample schedules at a fixed time, into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${MARVEND_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${MARVEND_BUILD_TYPE:-RelWithDebInfo}" \
    -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target marvend_screenshots
mkdir -p docs
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/ui/marvend_screenshots" docs
