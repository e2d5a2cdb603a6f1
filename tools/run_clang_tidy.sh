#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every source of src/ in parallel, from the
# compile_commands.json of a build folder; prints its findings and fails on any.
# Usage: tools/run_clang_tidy.sh [build folder, default build/]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "no $build/compile_commands.json: configure the build first" >&2
    exit 1
fi
tidy="$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)"
if [[ -z "$tidy" ]]; then
    echo "run-clang-tidy not found (Debian's clang-tidy package)" >&2
    exit 1
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! "$tidy" -p "$build" -j "$(nproc)" -quiet "$root/src/" >"$log" 2>&1; then
    grep -v -E '^(clang-tidy|[0-9]+ warnings? generated|Suppressed [0-9]+ warnings|Use -header-filter)' "$log" >&2
    exit 1
fi
echo "clang-tidy: no findings in src/"
