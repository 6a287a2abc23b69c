#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, replays
# the regression cases of earlier findings, then runs each target for a bounded time from its
# committed seeds in fuzz/corpus/<name> (and its dictionary, fuzz/<name>.dict, if there is one).
# The whole core is built with coverage instrumentation so that the fuzzer sees the readers'
# branches. Fails on any finding; the input that caused it is left in $build/artifacts.
#   MARVEND_FUZZ_DIR      build directory (build-fuzz)
#   MARVEND_FUZZ_SECONDS  time per target (60)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MARVEND_FUZZ_DIR:-build-fuzz}
seconds=${MARVEND_FUZZ_SECONDS:-60}

clang --version | head -n 1
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMARVEND_FUZZ=ON -DMARVEND_CORE_ONLY=ON -DMARVEND_BENCH=OFF -DMARVEND_WERROR=ON \
    -DMARVEND_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link

fuzzers=()
for source in fuzz/*_fuzzer.cpp; do
    fuzzers+=("$(basename "$source" .cpp)")
done
cmake --build "$build" -j 2 --target "${fuzzers[@]}"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
for fuzzer in "${fuzzers[@]}"; do
    name=${fuzzer%_fuzzer}
    binary="$build/fuzz/$fuzzer"
    seeds="fuzz/corpus/$name"
    regressions="fuzz/regressions/$name"
    dictionary=()
    [ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        echo "== $fuzzer: regression cases"
        "$binary" -rss_limit_mb=2048 "$regressions"/*
    fi
    # New inputs go to a corpus inside the build directory, never into the committed seeds.
    work="$build/corpus/$name"
    mkdir -p "$work"
    echo "== $fuzzer: ${seconds}s"
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
        -print_final_stats=1 "${dictionary[@]}" -artifact_prefix="$build/artifacts/$fuzzer-" "$work" "$seeds"
done
