#!/usr/bin/env bash
# Whole tarvish-cli runs on generated inputs, as a user would time them:
# median wall time and median peak RSS of N runs (GNU time -v gives the peak;
# its wall clock has only 10 ms steps, so the wall is taken around it in ms).
#   bench/whole_process.sh [BUILD_DIR] [RUNS] [BASELINE_BIN_DIR]
# With a baseline (a folder holding an older tarvish-cli), the two programs
# run turn about on the same inputs, so a busy machine sways both alike.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$top/build}/bin"
runs="${2:-7}"
baseline="${3:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/bench_gedcom" --write-sample "$work/sample.ged"
"$bin/bench_tree_file" --write-tree "$work/full.tre"
"$bin/bench_tree_file" --write-plain-tree "$work/plain.tre"
export HOME="$work"  # no user options file sways the runs

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# One timed run: appends wall ms and peak kB to the named files.
run_once() {
  local walls=$1 peaks=$2; shift 2
  local start=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null
  local end=$EPOCHREALTIME
  echo "($end - $start) * 1000" | bc >>"$walls"
  awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt" >>"$peaks"
}

report() {
  printf '%-8s %-8s wall %6.1f ms  peak %6.1f MB\n' "$1" "$2" "$(median <"$3")" \
    "$(echo "scale=1; $(median <"$4") / 1024" | bc)"
}

# measure LABEL ARGS...: tarvish-cli ARGS, and the baseline's, turn about.
measure() {
  local label=$1; shift
  rm -f "$work"/new.* "$work"/old.*
  "$bin/tarvish-cli" "$@" >/dev/null  # warm the page cache
  for _ in $(seq "$runs"); do
    run_once "$work/new.wall" "$work/new.peak" "$bin/tarvish-cli" "$@"
    if [ -n "$baseline" ]; then
      run_once "$work/old.wall" "$work/old.peak" "$baseline/tarvish-cli" "$@"
    fi
  done
  [ -n "$baseline" ] && report "$label" baseline "$work/old.wall" "$work/old.peak"
  report "$label" "" "$work/new.wall" "$work/new.peak"
  echo "         (tarvish-cli ${*//$work\//})"
}

echo "inputs: sample.ged $(stat -c %s "$work/sample.ged") bytes, full.tre $(stat -c %s "$work/full.tre") bytes, plain.tre $(stat -c %s "$work/plain.tre") bytes; median of $runs"
measure start --help
measure import import "$work/sample.ged" "$work/out.tre"
measure info info "$work/full.tre"
measure resave resave "$work/full.tre" "$work/copy.tre"
measure info info "$work/plain.tre"
measure resave resave "$work/plain.tre" "$work/copy.tre"
