#!/usr/bin/env bash
# In a real X display: the X server dies while the calculator runs. The program
# ends with status 1 and leaves data.clc, hist.clh and the settings file exactly as
# File > Exit leaves them after the same steps, also while a modal box is open.
# Usage: display_lost_x_test.sh PROGRAM [openbox|metacity|fluxbox|icewm|xfwm4|mutter]
# Skips (77) without Xvfb, the window manager and xdotool.
set -euo pipefail

program="$(realpath "$1")"
manager="${2:-openbox}"
source "$(dirname "${BASH_SOURCE[0]}")/display_support.sh"
skip_without Xvfb "$manager" xdotool xprop

# Its own home: window managers write their settings there at the first start.
export HOME="$work/home"
mkdir "$HOME"

# A display of its own, which the test kills.
display() {
    start_xvfb 1280x1024x24
    start_manager "$manager"
}

window() { find_windows --sync --onlyvisible --name "^$1\$" | head -1; }

# Starts the program in folder $1, makes changes to every file and leaves it
# running in $pid: an assignment (data, results, command history) and a moved
# Functions window (settings).
pid=
changes() {
    mkdir "$work/$1"
    (cd "$work/$1" && exec "$program" 2>"$work/$1.err") &
    pid=$!
    pids+=("$pid")
    local main
    main="$(window "Vorbex Calculator   v1.1")"
    window Functions >/dev/null
    xdotool windowmove "$(window Functions)" 640 500
    xdotool windowactivate --sync "$main"
    xdotool type "aa=1/3"
    xdotool key Return
    # The About box opens only after the keys before it were handled.
    xdotool key alt+h a
    xdotool windowactivate --sync "$(window About)"
    xdotool key Return
    local tries=100
    while find_windows --onlyvisible --name "^About\$" >/dev/null; do
        ((--tries)) || { echo "the About box stayed open"; exit 1; }
        sleep 0.1
    done
    xdotool windowactivate --sync "$main"
}

# Kills the X server under the program and puts the program's exit status in ${1}_status.
lose() {
    kill -KILL "$server"
    wait "$server" 2>/dev/null || true
    local status=0
    wait "$pid" || status=$?
    printf -v "${1}_status" '%s' "$status"
}

display
changes exit
xdotool key ctrl+q
exit_status=0
wait "$pid" || exit_status=$?
changes lost
lose lost
# Again while a modal box runs its own loop.
display
changes modal
xdotool key alt+h a
window About >/dev/null
lose modal

failed=0
[[ "$exit_status" == 0 ]] || { echo "File > Exit ended with status $exit_status"; failed=1; }
grep -q "^>aa=0.333" "$work/exit/data.clc" || { echo "File > Exit saved no aa"; failed=1; }
for run in lost modal; do
    status="${run}_status"
    [[ "${!status}" == 1 ]] || { echo "$run: the lost display ended the program with status ${!status}"; failed=1; }
    for file in data.clc hist.clh "Vorbex Calculator.ini"; do
        cmp -s "$work/exit/$file" "$work/$run/$file" || { echo "$run: $file is not as File > Exit leaves it"; failed=1; }
    done
    grep -v -e "^QStandardPaths:" -e "^The X11 connection broke" "$work/$run.err" && { echo "($run, on stderr)"; failed=1; }
done
exit "$failed"
