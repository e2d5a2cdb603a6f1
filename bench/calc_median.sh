#!/usr/bin/env bash
# Runs calc_bench and prints the median time per line over the mix, with the
# allocations per line of every benchmark.
# Usage: bench/calc_median.sh [path/to/calc_bench]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bench="${1:-$here/../build/bin/calc_bench}"
json="$(mktemp)"
trap 'rm -f "$json"' EXIT

"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
if any("error_occurred" in r for r in runs):
    sys.exit("a benchmark failed: " + next(r["error_message"] for r in runs if "error_occurred" in r))
medians = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
for name, r in medians.items():
    print(f"{name:24s} {r['real_time']:8.0f} ns/line  {r['allocs/line']:.2f} allocs/line  {r.get('label', '')}")
lines = [r["real_time"] for name, r in medians.items() if name.startswith("BM_CalculateLine/")]
print(f"median over the mix: {statistics.median(lines):.0f} ns per line")
PY
