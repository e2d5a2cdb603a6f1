#!/usr/bin/env bash
# The console as a whole process: lines per second over a 20,000-line file
# against the same lines in a short python3 loop (bench/python_lines.py), and
# the time to start and answer one line. Needs hyperfine; PYTHON names another
# python3 than the first on the PATH.
# Usage: bench/console_throughput.sh [path/to/vorbex-console]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
console="${1:-$here/../build/bin/vorbex-console}"
lines=20000

if ! command -v hyperfine >/dev/null; then
    echo "hyperfine is missing: apt-get install hyperfine" >&2
    exit 1
fi
if [[ ! -x "$console" ]]; then
    echo "no console at $console: build it first (scripts/test)" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Typical lines of 20 to 70 characters; the first two define what the rest use.
mix=(
    'rate=0.035'
    'total=1250'
    '2*(3+4)-17/5+2.5*(8-3)'
    'sin(pi/6)+cos(pi/3)*2-tan(0.25)'
    'sqrt(144)+ln(10)*lg(1000)-exp(1.5)'
    'rate*12+total/(1+rate)^3'
    '(1.5e3+250)/(12.5-2.25)*abs(-3.75)'
    'total=rate*12+sqrt(144)/3'
    '(X+Y+Z)/3+fact(6)-int(7.9)+floor(-2.5)'
    'arctan(1)*4-pi+sinh(0.5)-cosh(0.25)'
    '((2+3)*(4-1))^2/(7+8)-pow10(2)/25'
    '100*(1+rate/12)^(12*5)-total'
)
for ((i = 0; i < lines; i++)); do
    printf '%s\n' "${mix[i % ${#mix[@]}]}"
done >"$work/lines.txt"

# Every line must calculate, or the figures would time the error path.
if ! "$console" <"$work/lines.txt" >"$work/out.txt"; then
    grep -m3 '^error:' "$work/out.txt" >&2 || true
    echo "some lines failed" >&2
    exit 1
fi

hyperfine --warmup 5 --runs 50 --export-json "$work/throughput.json" \
    --command-name "vorbex-console < $lines lines" \
    "'$console' < '$work/lines.txt' > /dev/null"
hyperfine --warmup 2 --runs 10 --export-json "$work/python.json" \
    --command-name "python3 < $lines lines" \
    "${PYTHON:-python3} '$here/python_lines.py' < '$work/lines.txt' > /dev/null"
hyperfine --warmup 20 --runs 300 -N --export-json "$work/startup.json" \
    --command-name "vorbex-console -e one line" \
    "'$console' -e '2*(3+4)'"

python3 - "$work/throughput.json" "$work/startup.json" "$lines" "$work/python.json" <<'EOF'
import json, sys
throughput = json.load(open(sys.argv[1]))["results"][0]
startup = json.load(open(sys.argv[2]))["results"][0]
lines = int(sys.argv[3])
python = json.load(open(sys.argv[4]))["results"][0]
print(f"throughput: {lines / throughput['median']:,.0f} lines/s (median {throughput['median'] * 1e3:.2f} ms for {lines} lines)")
print(f"python3: {lines / python['median']:,.0f} lines/s; the console does {python['median'] / throughput['median']:.1f} times as many")
print(f"start and one line: median {startup['median'] * 1e3:.2f} ms, mean {startup['mean'] * 1e3:.2f} ms")
EOF
