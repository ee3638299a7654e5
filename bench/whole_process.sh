#!/usr/bin/env bash
# Whole tarvish-cli runs on generated inputs, as a user would time them:
# median wall time and median peak RSS of N runs (GNU time -v gives the peak;
# its wall clock has only 10 ms steps, so the wall is taken around it in ms).
#   bench/whole_process.sh [BUILD_DIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$top/build}/bin"
runs="${2:-7}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/bench_gedcom" --write-sample "$work/sample.ged"
"$bin/bench_tree_file" --write-tree "$work/full.tre"
"$bin/bench_tree_file" --write-plain-tree "$work/plain.tre"
export HOME="$work"  # no user options file sways the runs

# measure LABEL COMMAND...: prints the medians of wall seconds and peak kB.
measure() {
  local label=$1; shift
  local walls=() peaks=()
  "$@" >/dev/null  # warm the page cache
  for _ in $(seq "$runs"); do
    local start=$EPOCHREALTIME
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null
    local end=$EPOCHREALTIME
    walls+=("$(echo "($end - $start) * 1000" | bc)")
    peaks+=("$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")")
  done
  local wall peak
  wall=$(printf '%s\n' "${walls[@]}" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  peak=$(printf '%s\n' "${peaks[@]}" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  printf '%-8s wall %6.1f ms  peak %6.1f MB   (%s)\n' "$label" "$wall" \
    "$(echo "scale=1; $peak / 1024" | bc)" "$*"
}

echo "inputs: sample.ged $(stat -c %s "$work/sample.ged") bytes, full.tre $(stat -c %s "$work/full.tre") bytes, plain.tre $(stat -c %s "$work/plain.tre") bytes; median of $runs"
measure import "$bin/tarvish-cli" import "$work/sample.ged" "$work/out.tre"
measure info "$bin/tarvish-cli" info "$work/full.tre"
measure resave "$bin/tarvish-cli" resave "$work/full.tre" "$work/copy.tre"
measure info "$bin/tarvish-cli" info "$work/plain.tre"
measure resave "$bin/tarvish-cli" resave "$work/plain.tre" "$work/copy.tre"
