#!/usr/bin/env bash
# In real X displays with openbox: windows placed on a large monitor come up whole
# (frame, title bar and close box) on an 800x600 screen, and so do the first start's
# windows at 2x scaling on 1280x1024; a run that only saw the program move them in
# leaves their stored places in the settings file. Skips (77) without Xvfb, openbox, xdotool, xprop and xwininfo.
set -euo pipefail

program="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/display_support.sh"
skip_without Xvfb openbox xdotool xprop xwininfo

names=("Vorbex Calculator   v1.1" Variables "System Variables" Functions)

# A display of its own with openbox, of the given size; leaves DISPLAY set.
display() {
    start_xvfb "$1"
    openbox >/dev/null 2>&1 &
    pids+=("$!")
    sleep 0.5
}
window() { find_windows --sync --name "^$1\$" | head -1; }
# The outer bounds, frame included: left top right bottom.
outer() {
    local id x y w h l r t b
    id="$(window "$1")"
    # xwininfo, as xdotool adds the frame's offset once more to a framed window's position.
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left [XY]|Width|Height/ {printf "%s ", $NF}')
    IFS=', ' read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}
# Prints a line for each window not whole on a screen of the given width and height.
whole() {
    local name left top right bottom
    for name in "${names[@]}"; do
        read -r left top right bottom < <(outer "$name")
        ((left >= 0 && top >= 0 && right <= $1 && bottom <= $2)) ||
            echo "$name is not whole on the ${1}x$2 screen: $left,$top to $right,$bottom"
    done
}
# Starts the program in the current folder, waits for its windows, runs the steps, ends it as a log-out does.
session() {
    "$program" >/dev/null 2>&1 &
    local pid=$!
    for name in "${names[@]}"; do window "$name" >/dev/null; done
    sleep 1.5
    "$@"
    kill -TERM "$pid"
    wait "$pid" || true  # the exit status is not what this test is about
}
# The user's places on a large monitor; Variables records its place when it loses the focus.
arrange() {
    local main
    main="$(window "${names[0]}")"
    xdotool windowmove "$main" 700 400
    xdotool windowmove "$(window Functions)" 1500 900
    xdotool windowmove "$(window "System Variables")" 1600 600
    xdotool windowactivate --sync "$(window Variables)"
    xdotool windowmove "$(window Variables)" 1700 100
    sleep 0.3
    xdotool windowactivate --sync "$main"
    sleep 0.3
}
# Activates Variables and leaves it, which records its place.
visit() {
    for name in Variables "${names[0]}"; do
        xdotool windowactivate --sync "$(window "$name")"
        sleep 0.2
    done
}

failed=0
mkdir "$work/small" "$work/first" "$work/scaled"

display 1920x1200x24
(cd "$work/small" && session arrange)
cp "$work/small/Vorbex Calculator.ini" "$work/large.ini"
(cd "$work/first" && session true)

display 800x600x24
report="$(cd "$work/small" && session whole 800 600)"
[[ -z "$report" ]] || { echo "$report"; failed=1; }
(cd "$work/small" && session visit)
cmp -s "$work/large.ini" "$work/small/Vorbex Calculator.ini" ||
    { echo "the places the program moved the windows to were saved"; failed=1; }

display 1280x1024x24
report="$(cd "$work/scaled" && QT_SCALE_FACTOR=2 session whole 1280 1024)"
[[ -z "$report" ]] || { echo "at 2x: $report"; failed=1; }
cmp -s "$work/first/Vorbex Calculator.ini" "$work/scaled/Vorbex Calculator.ini" ||
    { echo "at 2x, the places the program moved the windows to were saved"; failed=1; }
exit "$failed"
