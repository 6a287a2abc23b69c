#!/usr/bin/env bash
# Fails when clang-format would change a C++ file, or when the Qt-free core includes Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
status=0
if [ -n "$files" ]; then
    clang-format --dry-run -Werror $files || status=1
fi
if grep -rnE '#include\s*<Q' src/model src/storage src/engine src/app src/files; then
    echo "The core must not include Qt headers." >&2
    status=1
fi
exit $status
