#!/usr/bin/env bash
# The console's function tools as whole processes against the same work in
# python3 with mpmath at 20 digits (the 80-bit format's 19.3 and a guard
# digit); each figure is the median wall time of RUNS runs, start-up included.
# Usage: bench/function_tools.sh [path/to/vorbex-console]   (RUNS=5 by default)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
console="${1:-$here/../build/bin/vorbex-console}"
runs="${RUNS:-5}"
if [[ ! -x "$console" ]]; then
    echo "no console at $console: build it first (scripts/test)" >&2
    exit 1
fi
if ! python3 -c 'import mpmath' 2>/dev/null; then
    echo "python3 with mpmath is missing: apt-get install python3-mpmath" >&2
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The median of RUNS wall times of the command, in seconds.
median() {
    local times=() i
    for ((i = 0; i < runs; i++)); do
        local start end
        start=$(date +%s.%N)
        "$@" >"$work/out" 2>&1
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{ a[NR] = $1 } END { printf "%.4f", a[int((NR + 1) / 2)] }'
}

row() {  # what, ours, theirs
    printf '%-44s %9s s %9s s %7.1fx\n' "$1" "$2" "$3" "$(echo "$3 / $2" | bc -l)"
}

cat >"$work/table.py" <<'PY'
import sys
from mpmath import mp, mpf, sin, nstr
mp.dps = 20
rows = int(sys.argv[1])
with open(sys.argv[2], "w") as out:
    for k in range(rows):
        x = mpf(k)
        out.write(nstr(x, 16) + "\t" + nstr(x * x + sin(x), 16) + "\n")
PY
cat >"$work/roots.py" <<'PY'
from mpmath import mp, findroot, nstr
mp.dps = 20
# One bracketed root; the console scans the whole interval first.
f = lambda x: x**3 - 2*x - 5
print(nstr(findroot(f, (2, 3), solver="anderson"), 16))
PY
cat >"$work/integral.py" <<'PY'
from mpmath import mp, quad, sqrt, exp, nstr
mp.dps = 20
print(nstr(quad(lambda x: 1 / sqrt(x), [0, 1]), 16))
print(nstr(quad(lambda x: exp(-x) * x**2, [0, mp.inf]), 16))
PY

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) processors"
printf '%-44s %11s %11s %8s\n' "work" "console" "mpmath" "ratio"
ours=$(median "$console" --table 'x^2+sin(x)' 0 99999 1 )
theirs=$(median python3 "$work/table.py" 100000 /dev/null)
row "table of x^2+sin(x), 100,000 rows" "$ours" "$theirs"
ours=$(median sh -c "'$console' --table 'x^2+sin(x)' 0 999999 1 >'$work/t'")
printf '%-44s %9s s  (%s rows a second)\n' "table, 1,000,000 rows into a file" "$ours" \
    "$(echo "1000000 / $ours" | bc -l | cut -d. -f1)"
ours=$(median "$console" --roots 'x^3-2*x-5' 0 3)
theirs=$(median python3 "$work/roots.py")
row "root of x^3-2x-5 (console: all of [0, 3])" "$ours" "$theirs"
ours=$(median sh -c "'$console' --integral '1/sqrt(x)' 0 1 && '$console' --integral 'exp(-x)*x^2' 0 inf")
theirs=$(median python3 "$work/integral.py")
row "integrals of 1/sqrt(x) on [0,1], x^2 e^-x" "$ours" "$theirs"
ours=$(median "$console" --plot 'tan(x)' -10 10 -o "$work/p.svg")
printf '%-44s %9s s  (no peer)\n' "plot of tan on [-10, 10], 800x500 SVG" "$ours"
