#!/usr/bin/env bash
# Fails when a file of src/ includes a folder that its folder may not include,
# or a header that another folder keeps to itself. Every form of #include is
# read ("..." and <...>, indented, "# include") and ".." is resolved.
# The lists below are the table in docs/ARCHITECTURE.md; --table prints it.
# Usage: tools/check_layers.sh [SRC]   or   tools/check_layers.sh --table
set -euo pipefail

# Ground first. The console and the windows include nothing of each other.
folders=(base tables settings engine session functiontools console platform options tablewindows plotwindow mainwindow)
declare -A may=(
    [base]=""
    [tables]="base"
    [settings]="base"
    [engine]="base tables"
    [session]="base tables settings engine"
    [functiontools]="base tables engine"
    [console]="base tables settings engine session functiontools"
    [platform]="base"
    [options]="base settings platform"
    [tablewindows]="base tables settings engine session functiontools platform"
    [plotwindow]="base tables settings engine session functiontools platform"
    [mainwindow]="base tables settings engine session functiontools platform options tablewindows plotwindow"
)
# A folder named here shows only these headers to the others.
declare -A public=(
    [engine]="engine.h builtins.h formula.h names.h"
)

if [[ "${1:-}" == "--table" ]]; then
    echo "| folder | may include | its headers that others may include |"
    echo "|---|---|---|"
    for folder in "${folders[@]}"; do
        list="${may[$folder]// /, }"
        headers="${public[$folder]:-}"
        printf '| `%s` | %s | %s |\n' "$folder" "${list:-nothing of src/}" \
            "$([[ -n "$headers" ]] && sed -E 's/([^ ]+)/`\1`/g; s/ /, /g' <<<"$headers" || echo "all")"
    done
    exit 0
fi

src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
src="${src%/}"

# Drops "." and resolves ".." without touching the file system.
normalize() {
    local IFS=/ part
    local -a parts out=()
    read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case "$part" in
            "" | .) ;;
            ..) if ((${#out[@]})) && [[ "${out[-1]}" != .. ]]; then unset 'out[-1]'; else out+=(..); fi ;;
            *) out+=("$part") ;;
        esac
    done
    echo "${out[*]}"
}

contains() { [[ " $1 " == *" $2 "* ]]; }

failed=0
fail() {
    echo "$1" >&2
    failed=1
}

for dir in "$src"/*/; do
    folder="$(basename "$dir")"
    if [[ -z "${may[$folder]+set}" ]]; then
        fail "check_layers: src/$folder is in no list; add it to $0 and docs/ARCHITECTURE.md"
        continue
    fi
    while IFS= read -r -d '' file; do
        rel="${file#"$src/"}"
        number=0
        while IFS= read -r text || [[ -n "$text" ]]; do
            number=$((number + 1))
            [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]*)[\"\>] ]] || continue
            quote="${BASH_REMATCH[1]}"
            path="${BASH_REMATCH[2]}"
            # "..." is looked for beside the including file first, then from src/.
            if [[ "$quote" == '"' && -e "$(dirname "$file")/$path" ]]; then
                resolved="$(normalize "$(dirname "$rel")/$path")"
            else
                resolved="$(normalize "$path")"
            fi
            where="$rel:$number: $folder includes $path"
            if [[ "$resolved" == ../* || "$resolved" == .. ]]; then
                fail "$where, which lies outside src/"
                continue
            fi
            [[ "$resolved" == */* ]] || continue  # the standard library, a system or generated header
            included="${resolved%%/*}"
            if [[ -z "${may[$included]+set}" ]]; then
                [[ "$quote" == '"' ]] && fail "$where: no folder '$included' in src/"
                continue  # <QWidget/...>, <sys/...>, <xcb/...>
            fi
            [[ "$included" == "$folder" ]] && continue
            if ! contains "${may[$folder]}" "$included"; then
                fail "$where: $folder may include only: ${may[$folder]:-nothing of src/}"
            elif [[ -n "${public[$included]+set}" ]] && ! contains "${public[$included]}" "${resolved#*/}"; then
                fail "$where: $included/ shows only ${public[$included]}"
            fi
        done <"$file"
    done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 | sort -z)
done
exit "$failed"
