#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the two programs twice, in two build directories, in Release without the compiler cache,
# and checks that the binaries are byte for byte the same and name neither build directory nor the
# source directory.
#   MARVEND_REPRO_DIR     where the two build directories go (build-repro)
#   MARVEND_REPRO_CCACHE  1: let ccache serve the objects (quick; then only linking and the paths
#                         inside the binaries are checked, not the compiler's own determinism)
set -euo pipefail
cd "$(dirname "$0")/.."
base=${MARVEND_REPRO_DIR:-build-repro}
source_dir=$(pwd)
[ "${MARVEND_REPRO_CCACHE:-0}" = 1 ] || export CCACHE_DISABLE=1
for side in a b; do
    cmake -S . -B "$base/$side" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DMARVEND_WERROR=ON >/dev/null
    cmake --build "$base/$side" -j "$(nproc)" --target marvend marvend-cli >/dev/null
done
status=0
for program in src/ui/marvend src/cli/marvend-cli; do
    if cmp "$base/a/$program" "$base/b/$program"; then
        echo "same bytes: $program ($(sha256sum <"$base/a/$program" | cut -c1-16))"
    else
        echo "check-reproducible: $program differs between the two builds" >&2
        status=1
    fi
    for path in "$source_dir" "$(realpath "$base")"; do
        if grep -qaF "$path" "$base/a/$program"; then
            echo "check-reproducible: $program names $path" >&2
            status=1
        fi
    done
done
exit $status
