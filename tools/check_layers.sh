#!/usr/bin/env bash
# Fails when a folder of src/ includes a folder above it, or a folder beside it
# on the same level. The levels, ground first:
#   base < tables < settings < engine < session < console
#                                    platform < options, tablewindows < mainwindow
# platform (over Qt) sits beside console: neither may include the other.
set -euo pipefail

src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
declare -A level=([base]=0 [tables]=1 [settings]=2 [engine]=3 [session]=4 [console]=5 [platform]=5
                  [options]=6 [tablewindows]=6 [mainwindow]=7)

failed=0
for dir in "$src"/*/; do
    folder="$(basename "$dir")"
    if [[ -z "${level[$folder]+set}" ]]; then
        echo "check_layers: src/$folder has no level; give it one in $0" >&2
        failed=1
        continue
    fi
    while IFS=: read -r file line text; do
        included="$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$text")"
        [[ "$included" == "$folder" ]] && continue
        if [[ -z "${level[$included]+set}" ]]; then
            echo "${file#"$src/"}:$line: includes unknown folder '$included'" >&2
            failed=1
        elif ((level[$included] >= level[$folder])); then
            echo "${file#"$src/"}:$line: $folder (level ${level[$folder]}) includes $included (level ${level[$included]})" >&2
            failed=1
        fi
    done < <(grep -rnE '^#include "[^/"]+/' "$dir" || true)
done
exit "$failed"
