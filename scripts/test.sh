#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what Marvend needs, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${MARVEND_BUILD_DIR:-build}
# CI builds Release (MARVEND_BUILD_TYPE=Release); a developer's build keeps its debug information.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${MARVEND_BUILD_TYPE:-RelWithDebInfo}" \
    -DMARVEND_WERROR=ON -DBUILD_TESTING=ON -DMARVEND_BENCH=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
