#!/usr/bin/env bash
# Through XWayland under weston (headless), whose window frames take in the drop shadow and
# which sets no frame on the windows: every window comes up at its stored size, and the
# settings file keeps the places and sizes it was loaded with, start after start.
# Skips (77) without weston, Xwayland, xdotool and xwininfo.
set -euo pipefail

program="$(realpath "$1")"
layout="$2"
source "$(dirname "${BASH_SOURCE[0]}")/display_support.sh"
skip_without weston Xwayland xdotool xwininfo

cp "$layout" "$work/"
cd "$work"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
weston --backend=headless-backend.so --xwayland --socket=wayland-vorbex --width=1280 --height=1024 \
    --log="$work/weston.log" >/dev/null 2>&1 &
pids+=("$!")
# weston names the X display it listens on in its log.
number=
for ((tries = 100; tries > 0; --tries)); do
    number="$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null | head -1 || true)"
    [[ -n "$number" ]] && break
    sleep 0.1
done
[[ -n "$number" ]] || { echo "skipped: weston started no XWayland"; exit 77; }
export DISPLAY=":$number"

# The client sizes of the four windows, then their stored bounds after the run.
session() {
    "$program" -platform xcb >/dev/null 2>&1 &
    local pid=$!
    find_windows --sync --onlyvisible --name "^Functions\$" >/dev/null
    sleep 1.5
    local name id
    for name in "Vorbex Calculator   v1.1" Variables "System Variables" Functions; do
        id="$(find_windows --onlyvisible --name "^$name\$" | head -1)"
        xwininfo -id "$id" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {printf "%dx%d ", w, h}'
    done
    kill -TERM "$pid"
    wait "$pid" || true  # the exit status is not what this test is about
    places "Vorbex Calculator.ini"
}
# The stored bounds of the four windows (numbers 0-7, 12-15 and 20-23 of a settings file).
places() {
    perl -0777 -ne 's/\r\n/\n/g; my @n = map { my ($h, $l) = unpack "CC"; $h > 127 ? -(($h - 128) * 256 + $l) : $h * 256 + $l }
        unpack "(a2)38", substr($_, index($_, ">") + 1, 76); print join(",", @n[0 .. 7, 12 .. 15, 20 .. 23])' "$1"
}

stored="$(places "Vorbex Calculator.in0")"
first="$(session)"
second="$(session)"
expected="501x332 207x161 207x151 311x152 $stored"
failed=0
[[ "$first" == "$expected" ]] || { echo "a first start: $first, not $expected"; failed=1; }
[[ "$second" == "$expected" ]] || { echo "the next start: $second, not $expected"; failed=1; }
exit "$failed"
