# shellcheck shell=bash
# What the real-display tests share; sourced, not run.

# Skips the test (exit 77) unless each program named is installed.
skip_without() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

# xdotool search with its arguments, made again when a window went away while
# it walked the window tree: X_QueryTree's BadWindow ends it as "nothing
# found" would, and a window manager makes and drops windows of its own at any
# time. The status is the last search's.
find_windows() {
    local errors status=1 _
    errors="$(mktemp)"
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        xdotool search "$@" 2>"$errors" && { status=0; break; }
        status=$?
        grep -q "X Error" "$errors" || break
    done
    rm -f "$errors"
    return "$status"
}
# For `timeout`, which runs programs, not functions: bash -c 'find_windows "$@"' _ ...
export -f find_windows

# A folder of the test's own, removed at the end with everything the test
# started: window managers with KILL, since one whose display died may no longer
# end on a polite signal (fluxbox).
work="$(mktemp -d)"
pids=()
managers=()
cleanup() {
    local pid
    for pid in "${managers[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# An X server of its own with a screen of the given size (-displayfd, so tests
# running at once never meet); sets DISPLAY, and `server` to its process.
server=
start_xvfb() {
    local fd number
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
    server=$!
    pids+=("$server")
    read -r -t 10 number <&"$fd" || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$number"
}

# The window manager named (openbox, metacity, fluxbox, icewm, xfwm4 or mutter) on
# DISPLAY, waited for until it names itself on the root window and started again if
# it ended before that; sets `wm` to its process, which leads a process group of its
# own: xfwm4 and mutter run with a message bus of their own, and the signals the
# tests send (kill -- -$wm) reach both.
wm=
start_manager() {
    local tries
    local -a command
    case "$1" in
        openbox | fluxbox | icewm) command=("$1") ;;
        metacity) command=(metacity --sm-disable) ;;
        xfwm4)
            skip_without dbus-run-session
            command=(dbus-run-session -- xfwm4 --compositor=off)
            ;;
        mutter)
            skip_without dbus-run-session
            export XDG_RUNTIME_DIR="$work/runtime"
            [[ -d "$XDG_RUNTIME_DIR" ]] || mkdir -m 700 "$XDG_RUNTIME_DIR"
            command=(dbus-run-session -- mutter --x11 --replace)
            ;;
        *) echo "unknown window manager $1"; exit 2 ;;
    esac
    wm=
    for ((tries = 300; tries > 0; --tries)); do
        if [[ -z "$wm" ]] || ! kill -0 "$wm" 2>/dev/null; then
            setsid "${command[@]}" >/dev/null 2>&1 &
            wm=$!
            managers+=("$wm")
            disown "$wm"  # ended with a kill that the shell need not report
        fi
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    ((tries)) || { echo "$1 did not start"; exit 1; }
}
