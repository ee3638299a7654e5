#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers in
# build-sanitize/ (its own tree, configured once) and runs the whole test
# suite there. Every fault stops its program, so it fails its test.
# Arguments go to ctest, e.g. scripts/sanitize.sh -R test_persist.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${TARVISH_SANITIZE_BUILD_DIR:-$top/build-sanitize}"
jobs="${TARVISH_JOBS:-$(nproc)}"
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVISH_SANITIZE=ON \
    -DTARVISH_BENCH=OFF "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
cd "$build"
# Sanitized programs run several times slower: a longer limit per test.
ctest --output-on-failure -j "$jobs" --timeout 1200 "$@"
