#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when clang-format would change a C++ file, when the Qt-free core includes Qt, or when a
# source file lacks its licence identifier near the top.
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
unlicensed=$(git ls-files '*.cpp' '*.h' '*.sh' '*.py' '*CMakeLists.txt' '*.cmake' '.ci/run' \
    '*.bash' '*.fish' | while read -r f; do
    [ -f "$f" ] && ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT' && echo "$f"
done || true)
if [ -n "$unlicensed" ]; then
    echo "These files lack 'SPDX-License-Identifier: MIT' in their first three lines:" >&2
    echo "$unlicensed" >&2
    status=1
fi
exit $status
