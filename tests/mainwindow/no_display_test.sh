#!/usr/bin/env bash
# A display that is not there, or none at all: the program says which in one line
# and ends with exit status 1, where the toolkit would abort with a core dump.
# --help and --version still answer. The dead X display is a real Xvfb, killed;
# without Xvfb, a display number no server holds. The number is a high one, which
# servers that take the lowest free number (-displayfd) do not take after it.
set -euo pipefail

program="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

free() { [[ ! -e "/tmp/.X11-unix/X$1" && ! -e "/tmp/.X$1-lock" ]]; }
number=$((3000 + RANDOM % 3000))
while ! free "$number"; do number=$((number + 1)); done
if command -v Xvfb >/dev/null; then
    Xvfb ":$number" -nolisten tcp >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 100); do [[ -e "/tmp/.X11-unix/X$number" ]] && break; sleep 0.1; done
    [[ -e "/tmp/.X11-unix/X$number" ]] || { echo "Xvfb did not start on :$number"; exit 1; }
    kill "$server"
    wait "$server" || true
fi
mkdir -m 700 runtime

failed=0
# Runs the program with the given environment; the status and standard error must be as given.
expect() {
    local status=$1 message=$2
    shift 2
    local actual=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" \
        "$@" "$program" >out 2>err </dev/null || actual=$?
    if [[ "$actual" != "$status" || "$(cat err)" != "$message" ]]; then
        echo "with $*: exit status $actual, standard error:"
        cat err
        failed=1
    fi
}
expect 1 "vorbex-calculator: cannot open display ':$number'" DISPLAY=":$number"
expect 1 "vorbex-calculator: cannot open display ':$number'" DISPLAY=":$number" QT_QPA_PLATFORM=xcb
expect 1 "vorbex-calculator: cannot open display: neither DISPLAY nor WAYLAND_DISPLAY is set"
expect 1 "vorbex-calculator: cannot open Wayland display 'wayland-$number'" WAYLAND_DISPLAY="wayland-$number"
# With both, X is tried, and the dead X display is the one named.
expect 1 "vorbex-calculator: cannot open display ':$number'" DISPLAY=":$number" WAYLAND_DISPLAY="wayland-$number"
expect 1 "vorbex-calculator: cannot open Wayland display 'wayland-$number'" DISPLAY=":$number" \
    WAYLAND_DISPLAY="wayland-$number" QT_QPA_PLATFORM=wayland
# No start, so no files either.
written="$(find . -mindepth 1 -maxdepth 1 ! -name runtime ! -name out ! -name err)"
[[ -z "$written" ]] || { echo "files were written: $written"; failed=1; }

for option in --help --version; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$option" >out 2>err || status=$?
    [[ "$status" == 0 && -s out && ! -s err ]] || { echo "$option without a display: exit status $status"; failed=1; }
done
exit "$failed"
