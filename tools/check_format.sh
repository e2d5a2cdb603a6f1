#!/usr/bin/env bash
# Fails when a source file differs from what clang-format makes of it (.clang-format).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.c' \
                                  'fuzz/*.cpp' 'fuzz/*.h' 'tools/*.cpp')
clang-format --dry-run --Werror "${files[@]}"
