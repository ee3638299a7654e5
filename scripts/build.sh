#!/usr/bin/env bash
# Configures (once) and builds the Release tree in build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${TARVISH_BUILD_DIR:-$top/build}"
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  # ccache, when present, spares rebuilds of unchanged sources.
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
