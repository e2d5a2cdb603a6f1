#!/usr/bin/env bash
# Under a real Wayland compositor (weston, headless) with XWayland: the program runs
# through X by default, where it can place its windows, and natively on Wayland when
# QT_QPA_PLATFORM=wayland asks for it. Natively, the compositor hears the main window's
# limits in outer pixels, each side window is drawn at its stored size from its first
# frame on, and a run leaves the stored places and sizes as they were. What the program
# tells the compositor is read from the Wayland protocol log (WAYLAND_DEBUG).
# Skips (77) without weston, Xwayland, xdotool or Qt's wayland platform.
set -euo pipefail

program="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/display_support.sh"
skip_without weston Xwayland xdotool
plugins="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"
compgen -G "$plugins/platforms/libqwayland*.so" >/dev/null || { echo "skipped: Qt's wayland platform is not installed"; exit 77; }

mkdir -m 700 "$work/runtime"
# As a Wayland desktop session sets them; Qt alone would then take its wayland platform.
export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=vorbex-test XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM WAYLAND_SOCKET
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 --idle-time=0 \
    --xwayland --log="$work/weston.log" >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 100); do grep -q "xserver listening on display" "$work/weston.log" 2>/dev/null && break; sleep 0.1; done
number="$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$work/weston.log")"
[[ -n "$number" && -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] || { echo "skipped: weston did not start"; exit 77; }
export DISPLAY=":$number"

# A stored layout away from the design: numbers 0-27 (no byte is a CR or an LF), then the ten options.
numbers=(60 250 520 350 620 110 230 170 64 64 102 228 700 400 240 160 64 64 112 238 300 700 330 190 64 150 116 328
         1 12 0 50 50 1 1 0 0 1)
stored() {
    local n
    printf '>'
    for n in "${numbers[@]}"; do printf "\\x$(printf %02x $((n >> 8)))\\x$(printf %02x $((n & 255)))"; done
}

failed=0
# By default, through XWayland: the windows are X windows.
mkdir "$work/x" && cd "$work/x"
"$program" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
timeout 20 bash -c 'find_windows "$@"' _ --sync --name '^Functions$' >/dev/null || { echo "no X window with both displays set"; failed=1; }
kill -TERM "$pid"
wait "$pid" || true

# Each window's title and the sizes it gave the compositor, as the protocol log says.
sizes() {
    sed -n -E \
        -e 's/.*xdg_surface@([0-9]+)\.get_toplevel\(new id xdg_toplevel@([0-9]+)\).*/T \1 \2/p' \
        -e 's/.*xdg_toplevel@([0-9]+)\.set_title\("(.*)"\).*/N \1 \2/p' \
        -e 's/.*xdg_toplevel@([0-9]+)\.set_(min|max)_size\(([0-9]+), ([0-9]+)\).*/L \1 \2 \3 \4/p' \
        -e 's/.*xdg_surface@([0-9]+)\.set_window_geometry\(0, 0, ([0-9]+), ([0-9]+)\).*/G \1 \2x\3/p' protocol |
        awk '
            $1 == "T" { surface[$3] = $2 }
            $1 == "N" { t = $0; sub(/^N [0-9]+ /, "", t); title[surface[$2]] = t; name[$2] = t }
            $1 == "L" { limit[$2 " " $3] = $4 "x" $5 }
            $1 == "G" && ($2 in title) && last[$2] != $3 { drawn[title[$2]] = drawn[title[$2]] " " $3; last[$2] = $3 }
            END {
                for (w in drawn) print w ":" drawn[w]
                for (l in limit) {
                    split(l, k, " ")
                    if (name[k[1]] ~ /^Vorbex/) print name[k[1]] " " k[2] " " limit[l]
                }
            }' | sort
}

# Natively on Wayland, with the stored layout after the banner of the file the first run wrote.
banner="$(grep -abo '>' "$work/x/Vorbex Calculator.ini" | head -1 | cut -d: -f1)"
{ head -c "$banner" "$work/x/Vorbex Calculator.ini" && stored; } >"$work/stored.ini"
expected="Functions: 330x190
System Variables: 240x160
Variables: 230x170
Vorbex Calculator   v1.1 max 1240x974
Vorbex Calculator   v1.1 min 200xMIN
Vorbex Calculator   v1.1: 520x350"
# Runs the program with the given environment in a folder of its own, ends it once
# the three side windows are drawn, and checks what the compositor was told.
native() {
    local how=$1 pid report min
    shift
    mkdir "$work/$how" && cd "$work/$how"
    cp "$work/stored.ini" "Vorbex Calculator.ini"
    env "$@" WAYLAND_DEBUG=1 "$program" >/dev/null 2>protocol &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 100); do
        [[ "$(sizes | grep -c -e '^Variables:' -e '^System Variables:' -e '^Functions:')" == 3 ]] && break
        sleep 0.1
    done
    sleep 0.5
    kill -TERM "$pid"
    wait "$pid" || true
    report="$(sizes)"
    # The lowest height has room for the menu bar, whose height the style sets.
    min="$(sed -n 's/^Vorbex Calculator   v1.1 min 200x\([0-9]*\)$/\1/p' <<<"$report")"
    if [[ -z "$min" ]] || ((min < 186 || min > 186 + 40)) || [[ "$report" != "${expected/MIN/$min}" ]]; then
        echo "natively on Wayland ($how), the compositor was told:"
        echo "$report"
        failed=1
    fi
    cmp -s "$work/stored.ini" "Vorbex Calculator.ini" || { echo "natively on Wayland ($how), the stored layout changed"; failed=1; }
}
# Asked for while X is there too, and where only Wayland is there.
native asked QT_QPA_PLATFORM=wayland
native only -u DISPLAY
exit "$failed"
