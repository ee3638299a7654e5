#!/usr/bin/env bash
# Google Benchmark programs of this build against an older build's, turn
# about, so a busy machine sways both alike; prints the median real time of
# each benchmark for both.
#   [BENCH_FILTER=REGEX] bench/compare.sh BASELINE_BIN_DIR [BUILD_DIR] [ROUNDS] [PROGRAM...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
baseline=$1
bin="${2:-$top/build}/bin"
rounds="${3:-5}"
shift $(($# < 3 ? $# : 3))
programs=("$@")
[ ${#programs[@]} -eq 0 ] && programs=(bench_tree_file bench_gedcom bench_canvas bench_analysis bench_reports_details)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

# name<TAB>real time in ms, one line per benchmark run (JSON, since CSV
# refuses counters that differ between benchmarks).
times() {
  "$1" --benchmark_format=json --benchmark_time_unit=ms --benchmark_filter="${BENCH_FILTER:-.}" 2>/dev/null | python3 -c '
import json, re, sys
runs, medians = [], []
for b in json.load(sys.stdin)["benchmarks"]:
    name = re.sub(r"_median$", "", re.sub(r"/repeats:[0-9]+", "", b["name"]))
    if b.get("run_type") != "aggregate":
        runs.append((name, b["real_time"]))
    elif b.get("aggregate_name") == "median":
        medians.append((name, b["real_time"]))
# Benchmarks that report aggregates only give their median.
seen = {name for name, _ in runs}
for name, ms in runs + [m for m in medians if m[0] not in seen]:
    print(name + "\t" + str(ms))'
}

for program in "${programs[@]}"; do
  for _ in $(seq "$rounds"); do
    times "$baseline/$program" >>"$work/$program.old" || true
    times "$bin/$program" >>"$work/$program.new" || true
  done
  printf '%s\n' "$program"
  python3 - "$work/$program.old" "$work/$program.new" <<'PY'
import statistics, sys
runs = []
for path in sys.argv[1:]:
    side = {}
    for line in open(path):
        name, ms = line.rstrip("\n").split("\t")
        side.setdefault(name, []).append(float(ms))
    runs.append(side)
for name in runs[0]:
    before = statistics.median(runs[0][name])
    after = statistics.median(runs[1].get(name, [float("nan")]))
    print(f"  {name:40} before {before:10.3f} ms  after {after:10.3f} ms  {(after - before) * 100 / before:+6.1f} %")
PY
done
