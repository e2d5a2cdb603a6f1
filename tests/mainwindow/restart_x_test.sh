#!/usr/bin/env bash
# In a real X display with the window manager named: a side window moved and sized by
# the user comes back to the pixel at every start, every window keeps its stored place
# and size, and one View > Original Size puts the side window back where a first start
# puts it. The side windows belong to the main window: transient for it, tool windows,
# out of the taskbar and the pager, asking for no minimise or maximise box, so a
# taskbar lists the program once; mapped without taking the focus from the main window
# or demanding attention. The windows are mapped at their final sizes, not
# resized once framed, also when the window manager answers late.
# Usage: restart_x_test.sh PROGRAM LAYOUT-FILE [openbox|metacity|fluxbox|icewm|xfwm4|mutter]
# Skips (77) without Xvfb, the window manager, xdotool and xprop.
set -euo pipefail

program="$(realpath "$1")"
layout="$2"
manager="${3:-openbox}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/display_support.sh"
skip_without Xvfb "$manager" xdotool xprop

cp "$layout" "$work/"
cd "$work"
# shellcheck disable=SC2046
cc -O2 -o map_sizes "$here/map_sizes.c" $(pkg-config --cflags --libs xcb)

# A display of its own.
start_xvfb 1280x1024x24
# Its own home: window managers write their settings there at the first start.
export HOME="$work/home"
mkdir "$HOME"
start_manager "$manager"

window() { find_windows --sync --name "^$1\$" | head -1; }
geometry() { xdotool getwindowgeometry "$(window "$1")" | awk '/Position|Geometry/ {print $2}' | tr '\n' ' '; }

# Starts the program, runs the given steps, prints the Functions window, ends it as a log-out
# does and keeps the settings file it wrote as settings.$1.
session() {
    local run=$1
    shift
    "$program" >/dev/null 2>&1 &
    local pid=$!
    find_windows --sync --onlyvisible --name "^Functions\$" >/dev/null
    sleep 1.5
    "$@"
    geometry Functions
    kill -TERM "$pid"
    wait "$pid" || true  # the exit status is not what this test is about
    cp "Vorbex Calculator.ini" "settings.$run"
}
nothing() { :; }
# Prints a line for each way a window is not the main window's own.
owned() {
    local main id props
    main="$(window "Vorbex Calculator   v1.1")"
    xprop -id "$main" WM_TRANSIENT_FOR | grep -q "not found" || echo "the main window is transient"
    for name in Variables "System Variables" Functions; do
        id="$(window "$name")"
        props="$(xprop -id "$id" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS)"
        grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$main")\$" <<<"$props" ||
            echo "$name: not transient for the main window"
        grep -q "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY" <<<"$props" || echo "$name: not a tool window"
        local state
        state="$(xprop -id "$id" _NET_WM_STATE)"
        for skip in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
            grep -q "$skip" <<<"$state" || echo "$name: not $skip ($state)"
        done
        # Mapped while the main window has the focus, which it keeps: nothing asks for the user.
        ! grep -q DEMANDS_ATTENTION <<<"$state" || echo "$name: demands attention"
        ! xprop -id "$id" WM_HINTS | grep -qi urgen || echo "$name: urgent"
        # Decorations are the third number; 0x20 is the minimise box, 0x40 the maximise box.
        local decorations
        decorations="$(sed -n 's/^_MOTIF_WM_HINTS.* = [^,]*, [^,]*, \([^,]*\),.*/\1/p' <<<"$props")"
        [[ -n "$decorations" ]] && ((!(decorations & 0x60))) || echo "$name: asks for minimise or maximise ($decorations)"
    done >"$work/owned"
    ! xprop -id "$main" _NET_WM_STATE | grep -q SKIP || echo "the main window is out of the taskbar" >>"$work/owned"
    [[ "$(xdotool getactivewindow)" == "$main" ]] ||
        echo "the active window is $(xdotool getactivewindow getwindowname), not the main one" >>"$work/owned"
}
move() {
    local id
    id="$(window Functions)"
    xdotool windowmove "$id" 699 580 windowsize "$id" 352 185
    sleep 0.3
}
original_size() {
    local id
    id="$(window "Vorbex Calculator   v1.1")"
    xdotool windowactivate --sync "$id"
    sleep 0.3
    xdotool key alt+v
    sleep 0.3
    xdotool key o
    sleep 0.8
}

# First starts, each in a folder of its own: a window has one size from its mapping on.
sizes() {
    mkdir "$work/$2" && (cd "$work/$2" && "$work/map_sizes" "$1" "$program" | tr '\n' ' ')
}
# The client sizes of the design bounds (main window 501x332, Variables 207x161, Functions
# 311x152) in the frames the manager gives them (left + right, top + bottom).
case "$manager" in
    openbox) main_size="499x307 " first_size="205x136 " side_size="309x127 " ;;
    metacity) main_size="501x295 " first_size="207x126 " side_size="311x117 " ;;
    fluxbox) main_size="499x308 " first_size="205x137 " side_size="309x128 " ;;
    icewm) main_size="491x303 " first_size="197x132 " side_size="301x123 " ;;
    xfwm4) main_size="491x298 " first_size="197x127 " side_size="301x118 " ;;
    mutter) main_size="501x295 " first_size="207x126 " side_size="311x117 " ;;
esac
sizes_main="$(sizes "Vorbex Calculator   v1.1" main)"
sizes_first="$(sizes Variables first)"
sizes_side="$(sizes Functions side)"
# A window manager that answers late: stopped while the program builds and shows its main window.
kill -STOP -- "-$wm"
(sleep 0.5 && kill -CONT -- "-$wm") &
resume=$!
sizes_late="$(sizes "Vorbex Calculator   v1.1" late)"
wait "$resume"

first="$(session first owned)"
moved="$(session moved move)"
again="$(session again nothing)"
third="$(session third nothing)"
restored="$(session restored original_size)"
# The stored bounds of the four windows (numbers 0-7, 12-15 and 20-23 of a settings file).
places() {
    perl -0777 -ne 's/\r\n/\n/g; my @n = map { my ($h, $l) = unpack "CC"; $h > 127 ? -(($h - 128) * 256 + $l) : $h * 256 + $l }
        unpack "(a2)38", substr($_, index($_, ">") + 1, 76); print join(",", @n[0 .. 7, 12 .. 15, 20 .. 23])' "$1"
}
failed=0
# fluxbox tells no frame before it has framed the first window, the main one; metacity (and mutter)
# announce a main window's frame to every window and set a tool window's own only as they frame it: the
# first window of each kind there is sized once more as it is framed. The later ones are sized
# once, in the frame the first got.
if [[ "$manager" != fluxbox ]]; then
    [[ "$sizes_main" == "$main_size" ]] || { echo "the main window's sizes from its mapping: $sizes_main"; failed=1; }
    [[ "$sizes_late" == "$main_size" ]] ||
        { echo "the main window's sizes from its mapping, answered late: $sizes_late"; failed=1; }
else
    [[ "$sizes_main" =~ ^([0-9]+x[0-9]+ )?"$main_size"$ ]] ||
        { echo "the main window's sizes from its mapping: $sizes_main"; failed=1; }
fi
if [[ "$manager" != metacity && "$manager" != mutter ]]; then
    [[ "$sizes_first" == "$first_size" ]] ||
        { echo "the Variables window's sizes from its mapping: $sizes_first"; failed=1; }
else
    [[ "$sizes_first" =~ ^([0-9]+x[0-9]+ )?"$first_size"$ ]] ||
        { echo "the Variables window's sizes from its mapping: $sizes_first"; failed=1; }
fi
[[ "$sizes_side" == "$side_size" ]] || { echo "the Functions window's sizes from its mapping: $sizes_side"; failed=1; }
[[ ! -s owned ]] || { cat owned; failed=1; }
[[ "$moved" == "$again" && "$again" == "$third" ]] || { echo "crept: $moved / $again / $third"; failed=1; }
[[ "$moved" != "$first" ]] || { echo "the move did not take: $moved"; failed=1; }
[[ "$restored" == "$first" ]] || { echo "Original Size gave $restored, a first start $first"; failed=1; }
# Every window, the main one too, is stored where it was loaded from.
[[ "$(places settings.first)" == "$(places "Vorbex Calculator.in0")" ]] ||
    { echo "a first start stored $(places settings.first), the layout holds $(places "Vorbex Calculator.in0")"; failed=1; }
[[ "$(places settings.moved)" == "$(places settings.again)" && "$(places settings.again)" == "$(places settings.third)" ]] ||
    { echo "the stored places moved: $(places settings.moved) / $(places settings.again) / $(places settings.third)"; failed=1; }
exit "$failed"
