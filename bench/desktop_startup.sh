#!/usr/bin/env bash
# The desktop program in a real X display (Xvfb with openbox): time from process
# start to the main window shown, and resident memory after start-up, with a
# history file of 300 + 300 lines and 94 variables.
# Needs: apt-get install xvfb openbox xdotool
# Usage: bench/desktop_startup.sh [path/to/vorbex-calculator] [runs]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$(realpath "${1:-$here/../build/bin/vorbex-calculator}")"
runs="${2:-9}"
work="$(mktemp -d)"
display=":$((RANDOM % 500 + 100))"
cleanup() {
    kill "${wm:-}" "${xvfb:-}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cd "$work"
python3 - <<'PY'
results = [f"(1+2)*sin({i})/7-12.5 = 0.1234567890123456" for i in range(300)]
commands = [f"(1+2)*sin({i})/7-12.5" for i in range(300)]
history = "/L\r\n" + "".join(l + "\r\n" for l in results) + "//\r\n/C\r\n" + "".join(c + "\r\n" for c in commands) + "//"
open("hist.clh", "wb").write(history.encode())
variables = "".join(f'>v{i}={1 / (i + 3)!r}; " no comments "0\r\n' for i in range(94))
data = "Vorbex Calculator data file\r\nPlease don't change!\r\n//V\r\n" + variables + "//\r\n//F\r\n//"
open("data.clc", "wb").write(data.encode())
PY

Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY="$display" openbox >/dev/null 2>&1 &
wm=$!
sleep 1
export DISPLAY="$display"

for ((i = 0; i < runs; i++)); do
    cp hist.clh hist.keep
    start=$(date +%s%N)
    "$program" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "Vorbex Calculator   v1.1" >/dev/null 2>&1; do :; done
    shown=$(date +%s%N)
    sleep 0.5
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    mv hist.keep hist.clh
    echo "$(( (shown - start) / 1000000 )) $(( rss / 1024 ))"
done | sort -n | awk '{ t[NR] = $1; m = $2 } END { printf "start to shown: median %d ms (min %d, max %d); resident memory %d MB\n", t[int((NR + 1) / 2)], t[1], t[NR], m }'
