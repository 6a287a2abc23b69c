#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what Marvend needs, builds it and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${MARVEND_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${MARVEND_BUILD_TYPE:-RelWithDebInfo}"
cmake --build "$build" -j "$(nproc)" --target marvend
exec "$build/src/ui/marvend" "$@"
