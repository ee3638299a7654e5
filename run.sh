#!/usr/bin/env bash
# Sets up this machine, builds Tarvish and starts it: ./run.sh [FILE]
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build="${TARVISH_BUILD_DIR:-$top/build}"
if [ -x "$build/bin/tarvish" ]; then
  exec "$build/bin/tarvish" "$@"
fi
# Until the desktop program exists, show what the batch front end offers.
exec "$build/bin/tarvish-cli" --help
