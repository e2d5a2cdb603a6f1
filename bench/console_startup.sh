#!/usr/bin/env bash
# Start-up as whole processes: vorbex-console -e 1+2 against calc -p 1+2,
# started alternately many times; prints both medians and their ratio.
# calc is Debian's apcalc package (apt-get install apcalc). AGAINST names
# another command to pair with instead, such as the console of a build with
# -DVORBEX_STATIC_CONSOLE=OFF: AGAINST='build-dynamic/bin/vorbex-console -e 1+2'.
# Usage: bench/console_startup.sh [path/to/vorbex-console] [runs]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
console="${1:-$here/../build/bin/vorbex-console}"
runs="${2:-2000}"
read -r -a against <<<"${AGAINST:-calc -p 1+2}"

if ! command -v "${against[0]}" >/dev/null; then
    echo "${against[0]} is missing: apt-get install apcalc, or name another command in AGAINST" >&2
    exit 1
fi
if [[ ! -x "$console" ]]; then
    echo "no console at $console: build it first (scripts/test)" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/spawn_pair" "$here/spawn_pair.c"
# ldd refuses a static program, which maps none.
echo "libraries mapped by the console: $(ldd "$console" 2>/dev/null | grep -c '=>' || true)"
"$work/spawn_pair" "$runs" "${against[@]}" --- "$console" -e 1+2
