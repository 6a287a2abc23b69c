#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Qt-free core and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MARVEND_SANITIZE_DIR:-build-sanitize}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARVEND_CORE_ONLY=ON \
    -DBUILD_TESTING=ON -DMARVEND_WERROR=ON -DMARVEND_BENCH=OFF -DMARVEND_SANITIZE=address,undefined
cmake --build "$build" -j "$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
