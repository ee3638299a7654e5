#!/usr/bin/env bash
# Sets up this machine, builds Tarvish and starts it: ./run.sh [FILE]
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build="${TARVISH_BUILD_DIR:-$top/build}"
if [ -x "$build/bin/tarvish" ]; then
  # Without a file, a copy of the sample tree in the user's folder, so that
  # saving it leaves the delivered one as it is.
  if [ $# -eq 0 ]; then
    user="${TARVISH_HOME:-${XDG_CONFIG_HOME:-$HOME/.config}/tarvish}"
    mkdir -p "$user"
    [ -f "$user/hollins.tre" ] || cp "$top/samples/hollins.tre" "$user/hollins.tre"
    set -- "$user/hollins.tre"
  fi
  exec "$build/bin/tarvish" "$@"
fi
# Until the desktop program exists, show what the batch front end offers.
exec "$build/bin/tarvish-cli" --help
