#!/usr/bin/env bash
# Sets up this machine, builds everything and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build="${TARVISH_BUILD_DIR:-$top/build}"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
cd "$build"
# A test that hangs fails after five minutes instead of holding the run.
ctest --output-on-failure -j "$(nproc)" --timeout 300
