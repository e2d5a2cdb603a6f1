#!/usr/bin/env bash
# In a real X display with openbox, where the window manager decides the order
# of presses and activations: a click on a results line that the window manager
# follows with the activation (openbox without its click-to-focus binding)
# leaves the focus on that line, so Enter takes it; a side window is active
# again after each Add dialog it opened; About and Options open with their
# outer frames centred on the screen. Skips (77) without Xvfb, openbox, xdotool and xprop.
set -euo pipefail

program="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/display_support.sh"
skip_without Xvfb openbox xdotool xprop

cd "$work"

# openbox as installed, but a click in a window neither focuses nor raises it.
sed '/<context name="Client">/,/<\/context>/{/<action name="Focus"\/>/d;/<action name="Raise"\/>/d}' \
    /etc/xdg/openbox/rc.xml >rc.xml
grep -q '<context name="Client">' rc.xml || { echo "skipped: openbox's rc.xml has no Client bindings"; exit 77; }

start_xvfb 1280x1024x24
openbox --config-file "$work/rc.xml" >/dev/null 2>&1 &
pids+=("$!")
sleep 0.5

main_title="Vorbex Calculator   v1.1"
window() { timeout 10 bash -c 'find_windows "$@"' _ --sync --name "^$1\$" | head -1; }
failed=0
fail() {
    echo "$*"
    failed=1
}
# Waits up to two seconds for the given window to be the active one.
active_is() {
    local i
    for i in $(seq 20); do
        [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}
# The outer frame's centre of a window, from its client bounds and _NET_FRAME_EXTENTS.
frame_centre() {
    local x y w h left right top bottom
    read -r x y w h < <(xdotool getwindowgeometry "$1" |
        awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]} /Geometry/ {split($2, g, "x"); print x, y, g[1], g[2]}')
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$(((x - left) * 2 + w + left + right)) $(((y - top) * 2 + h + top + bottom))"
}

# Ten results lines, so a click anywhere near the list's top lands on one.
{
    printf '/L\r\n'
    for i in $(seq 10); do printf '2*3 = 6\r\n'; done
    printf '//\r\n/C\r\n2*3\r\n//'
} >hist.clh

"$program" >/dev/null 2>&1 &
pid=$!
main="$(window "$main_title")"
variables="$(window Variables)"
sleep 1.5

# The click lands while another window is active; the activation comes after it.
xdotool windowactivate --sync "$variables"
xdotool mousemove --window "$main" 120 70 click 1
xdotool windowactivate "$main"
active_is "$main" || fail "the main window was not activated"
sleep 0.3
# Enter takes the line into the command line (and the focus goes there), the next one calculates it.
xdotool key Return
sleep 0.2
xdotool key Return
sleep 0.2

# Two records from the keyboard: the Variables window is active after each dialog.
for name in aa bb; do
    xdotool windowactivate --sync "$variables"
    sleep 0.2
    xdotool key Insert
    dialog="$(window "Add New Variable")"
    active_is "$dialog" || fail "the Add Variable dialog was not activated"
    xdotool type "$name"
    xdotool key Tab
    xdotool type 1
    xdotool key alt+o
    active_is "$variables" || fail "after adding $name the active window is $(xdotool getactivewindow getwindowname)"
done

# Both fixed dialogs are centred as a whole: twice the frame's centre is the screen's
# size, or a pixel less where the frame's width or height is odd.
centred() {
    local x y
    read -r x y < <(frame_centre "$1")
    ((x >= 1279 && x <= 1280 && y >= 1023 && y <= 1024)) || fail "$2's frame centred at $x,$y (doubled)"
}
xdotool windowactivate --sync "$main"
sleep 0.2
xdotool key alt+h
sleep 0.3
xdotool key a
about="$(window About)"
sleep 0.5
centred "$about" About
xdotool key Return
sleep 0.3
xdotool key alt+o
sleep 0.3
xdotool key g
options="$(window Options)"
sleep 0.5
centred "$options" Options
xdotool key Escape
sleep 0.3

xdotool key ctrl+q
timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not end"
grep -q '^6 = 6' hist.clh || fail "Enter on the clicked line did not take it: $(tr '\r\n' '  ' <hist.clh)"
grep -q '^>aa=1; ' data.clc && grep -q '^>bb=1; ' data.clc || fail "the records were not added: $(cat data.clc)"
exit "$failed"
