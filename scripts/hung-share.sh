#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The hung-share story at full length: the real program follows a group file on an sshfs mount
# whose daemon is stopped for 90 seconds (or the seconds given), across two refresh minutes; the
# private items must fire on time throughout, the running copy must answer a second start, and
# the change made while the share was stopped must be followed once it is back. The test run
# stops the share for 15 seconds only. Run ./scripts/test.sh (or build) first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MARVEND_BUILD_DIR:-build}
MARVEND_SHARE_STOP_SECONDS=${1:-90} QT_QPA_PLATFORM=offscreen \
    "$build/tests/ui/marvend_ui_tests" --gtest_filter='HungShareEndToEnd.*'
