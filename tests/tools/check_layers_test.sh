#!/usr/bin/env bash
# tools/check_layers.sh over small trees: a tree of allowed includes passes, and
# each tree with one bad include fails and names the file and line. The table
# in docs/ARCHITECTURE.md is the one the script holds.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/tools/check_layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# A tree with every folder and the includes each may make.
good_tree() {
    local tree="$1" folder
    for folder in base tables settings engine session console platform options tablewindows mainwindow; do
        mkdir -p "$tree/$folder"
        printf '#include <cstdint>\n#include "%s/ok.h"\n' "$folder" >"$tree/$folder/ok.h"
    done
    cat >"$tree/engine/state.h" <<'CODE'
#include "base/ok.h"
CODE
    cat >"$tree/engine/engine.h" <<'CODE'
#pragma once
CODE
    cat >"$tree/engine/request.cpp" <<'CODE'
#include "engine/state.h"
#include "state.h"
  #include "tables/ok.h"
CODE
    cat >"$tree/session/calc.cpp" <<'CODE'
#include "engine/engine.h"
#include <engine/engine.h>
#include "../engine/engine.h"
#include "session/../engine/engine.h"
CODE
    cat >"$tree/platform/form.cpp" <<'CODE'
#include <QWidget>
#include <xcb/xcb.h>
#include "base/ok.h"
CODE
    cat >"$tree/mainwindow/main.cpp" <<'CODE'
#include "tablewindows/ok.h"
#include "options/ok.h"
#include "session/ok.h"
CODE
    cat >"$tree/console/console.cpp" <<'CODE'
#include "session/ok.h"
#include "settings/ok.h"
CODE
}

good_tree "$work/good"
if ! out="$("$check" "$work/good" 2>&1)"; then
    echo "FAIL: a tree of allowed includes is refused:" >&2
    echo "$out" >&2
    failed=1
fi

# folder, line as written, what the message must say
cases=(
    "base|#include <mainwindow/mainwindow.h>|base includes mainwindow/mainwindow.h"
    "tables|  #include \"settings/settings.h\"|tables includes settings/settings.h"
    "tables|#	include	<engine/engine.h>|tables includes engine/engine.h"
    "engine|# include \"session/history.h\"|engine includes session/history.h"
    "engine|#include \"engine/../mainwindow/mainwindow.h\"|engine includes engine/../mainwindow/mainwindow.h"
    "base|#include \"../tables/ok.h\"|base includes ../tables/ok.h"
    "base|#include \"../../outside.h\"|outside src/"
    "mainwindow|#include \"console/console.h\"|mainwindow includes console/console.h"
    "options|#include \"console/console.h\"|options includes console/console.h"
    "platform|#include \"session/history.h\"|platform includes session/history.h"
    "console|#include \"platform/form.h\"|console includes platform/form.h"
    "options|#include \"tables/tables.h\"|options includes tables/tables.h"
    "session|#include \"engine/state.h\"|engine/ shows only"
    "tablewindows|#include <engine/../engine/scanner.h>|engine/ shows only"
    "engine|#include \"nowhere/thing.h\"|no folder 'nowhere'"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r folder line expected <<<"$entry"
    tree="$work/case"
    rm -rf "$tree"
    good_tree "$tree"
    printf '// one bad include\n%s\n' "$line" >"$tree/$folder/bad.cpp"
    out="$("$check" "$tree" 2>&1)"
    rc=$?
    if ((rc == 0)) || [[ "$out" != *"$folder/bad.cpp:2: "*"$expected"* ]] || (($(wc -l <<<"$out") != 1)); then
        echo "FAIL: '$line' in $folder/ gave status $rc and:" >&2
        echo "$out" >&2
        failed=1
    fi
done

# A folder the lists do not know.
tree="$work/case"
rm -rf "$tree"
good_tree "$tree"
mkdir "$tree/extra"
if out="$("$check" "$tree" 2>&1)" || [[ "$out" != *"src/extra is in no list"* ]]; then
    echo "FAIL: a folder in no list passed: $out" >&2
    failed=1
fi

# The table the architecture document shows is the script's.
table="$("$check" --table)"
if [[ "$(<"$root/docs/ARCHITECTURE.md")" != *"$table"* ]]; then
    echo "FAIL: docs/ARCHITECTURE.md does not show the table that tools/check_layers.sh --table prints:" >&2
    echo "$table" >&2
    failed=1
fi
exit "$failed"
