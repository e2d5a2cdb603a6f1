#!/usr/bin/env bash
# In a real X display with a window manager: a side window moved and sized by
# the user comes back to the pixel at every start, and one View > Original Size
# puts it back where a first start puts it. The side windows belong to the main
# window: transient for it, tool windows, asking for no minimise or maximise box, so a
# taskbar lists the program once. The windows are mapped at their final sizes, not
# resized once framed, also when the window manager answers late. Skips (77) without Xvfb, openbox, xdotool and xprop.
set -euo pipefail

program="$(realpath "$1")"
layout="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
cp "$layout" "$work/"
cd "$work"
# shellcheck disable=SC2046
cc -O2 -o map_sizes "$here/map_sizes.c" $(pkg-config --cflags --libs xcb)

# A display of its own.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=("$!")
read -r -t 10 number <&"$fd" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$number"
openbox >/dev/null 2>&1 &
wm=$!
pids+=("$wm")
sleep 0.5

window() { xdotool search --sync --name "^$1\$" | head -1; }
geometry() { xdotool getwindowgeometry "$(window "$1")" | awk '/Position|Geometry/ {print $2}' | tr '\n' ' '; }

# Starts the program, runs the given steps, prints the Functions window, ends it as a log-out does.
session() {
    "$program" >/dev/null 2>&1 &
    local pid=$!
    window "Vorbex Calculator   v1.1" >/dev/null
    sleep 1.5
    "$@"
    geometry Functions
    kill -TERM "$pid"
    wait "$pid" || true  # the exit status is not what this test is about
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
        # Decorations are the third number; 0x20 is the minimise box, 0x40 the maximise box.
        local decorations
        decorations="$(sed -n 's/^_MOTIF_WM_HINTS.* = [^,]*, [^,]*, \([^,]*\),.*/\1/p' <<<"$props")"
        [[ -n "$decorations" ]] && ((!(decorations & 0x60))) || echo "$name: asks for minimise or maximise ($decorations)"
    done >"$work/owned"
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
sizes_main="$(sizes "Vorbex Calculator   v1.1" main)"
sizes_side="$(sizes Functions side)"
# A window manager that answers late: stopped while the program builds and shows its main window.
kill -STOP "$wm"
(sleep 0.5 && kill -CONT "$wm") &
resume=$!
sizes_late="$(sizes "Vorbex Calculator   v1.1" late)"
wait "$resume"

first="$(session owned)"
moved="$(session move)"
again="$(session nothing)"
third="$(session nothing)"
restored="$(session original_size)"
failed=0
[[ "$sizes_main" == "499x307 " ]] || { echo "the main window's sizes from its mapping: $sizes_main"; failed=1; }
[[ "$sizes_side" == "309x127 " ]] || { echo "the Functions window's sizes from its mapping: $sizes_side"; failed=1; }
[[ "$sizes_late" == "499x307 " ]] || { echo "the main window's sizes from its mapping, answered late: $sizes_late"; failed=1; }
[[ ! -s owned ]] || { cat owned; failed=1; }
[[ "$moved" == "$again" && "$again" == "$third" ]] || { echo "crept: $moved / $again / $third"; failed=1; }
[[ "$moved" != "$first" ]] || { echo "the move did not take: $moved"; failed=1; }
[[ "$restored" == "$first" ]] || { echo "Original Size gave $restored, a first start $first"; failed=1; }
exit "$failed"
