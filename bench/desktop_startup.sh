#!/usr/bin/env bash
# The desktop program in a real X display (Xvfb with openbox): time from process
# start to the main window shown, and peak resident memory after start-up, with a
# history file of 300 + 300 lines and 94 variables. A bare Qt window is measured
# the same way beside it, as the yardstick. Then, with those full lists, the time
# from Enter to the new line painted.
# Needs: apt-get install xvfb openbox libx11-dev libxtst-dev libxdamage-dev
# Another window manager may be named (fluxbox or metacity), to see that start-up
# waits for none that never announces frames before mapping.
# Usage: bench/desktop_startup.sh [path/to/vorbex-calculator] [runs] [window manager]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$(realpath "${1:-$here/../build/bin/vorbex-calculator}")"
runs="${2:-61}"
manager="${3:-openbox}"
work="$(mktemp -d)"
display=":$((RANDOM % 500 + 100))"
cleanup() {
    kill "${wm:-}" "${xvfb:-}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/window_wait" "$here/window_wait.c" -lX11
cc -O2 -o "$work/enter_paint" "$here/enter_paint.c" -lX11 -lXtst -lXdamage
# shellcheck disable=SC2046
g++ -O2 -fPIC -o "$work/bare_window" "$here/bare_window.cpp" $(pkg-config --cflags --libs Qt6Widgets)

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
if [[ "$manager" == metacity ]]; then manager_command=(metacity --sm-disable); else manager_command=("$manager"); fi
HOME="$work" DISPLAY="$display" "${manager_command[@]}" >/dev/null 2>&1 &
wm=$!
sleep 1
export DISPLAY="$display"

# One run: prints "MS KB", start to shown and the peak resident memory half a second later.
run_once() {
    local title="$1" program="$2" shown pid peak
    cp hist.clh hist.keep
    read -r shown pid < <("$work/window_wait" "$title" "$program")
    sleep 0.5
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    mv hist.keep hist.clh
    echo "$shown $peak"
}

# Medians of a file of runs.
summary() {
    local times peaks
    times=$(cut -d' ' -f1 "$1" | sort -n | awk '{ t[NR] = $1 } END { printf "median %.1f ms (min %.1f, max %.1f)", t[int((NR + 1) / 2)], t[1], t[NR] }')
    peaks=$(cut -d' ' -f2 "$1" | sort -n | awk '{ m[NR] = $1 } END { printf "median %.1f MiB (max %.1f)", m[int((NR + 1) / 2)] / 1024, m[NR] / 1024 }')
    echo "$2: start to shown $times; peak memory $peaks"
}

# The two programs take turns, so a change in the machine's load falls on both alike.
: >bare.txt
: >ours.txt
for ((i = 0; i < runs; i++)); do
    run_once "Bare Qt window" "$work/bare_window" >>bare.txt
    run_once "Vorbex Calculator   v1.1" "$program" >>ours.txt
done
summary bare.txt "bare Qt window"
summary ours.txt "Vorbex Calculator"
# The ratio of the medians, with the spread of that ratio over the runs: the
# 5th to 95th percentile of it over resamples of the pairs of runs.
python3 - bare.txt ours.txt <<'PY'
import random, statistics, sys
bare = [float(line.split()[0]) for line in open(sys.argv[1])]
ours = [float(line.split()[0]) for line in open(sys.argv[2])]
ratio = statistics.median(ours) / statistics.median(bare)
pick = random.Random(1)
pairs = list(zip(bare, ours))
resampled = []
for _ in range(2000):
    sample = [pick.choice(pairs) for _ in pairs]
    resampled.append(statistics.median(o for _, o in sample) / statistics.median(b for b, _ in sample))
resampled.sort()
low, high = resampled[len(resampled) // 20], resampled[len(resampled) * 19 // 20]
print(f"start-up against the bare window: {ratio:.2f} times its time (resampled: {low:.2f} to {high:.2f})")
PY

read -r _ pid < <("$work/window_wait" "Vorbex Calculator   v1.1" "$program")
sleep 1
"$work/enter_paint" "Vorbex Calculator   v1.1" 40
kill "$pid"
while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
