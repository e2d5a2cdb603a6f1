#!/usr/bin/env bash
# The CMake files list every source by name: fails on a source of src/, tests/
# or fuzz/ that no list names, so a new file is never left out of the build.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
missing=0
check() { # file, the name a list gives it, the CMake files that may list it
    local file="$1" name="$2"
    shift 2
    if ! grep -qE "(^|[[:space:]\"])${name//./\\.}([[:space:]\")]|$)" "$@"; then
        echo "not listed in $*: $file" >&2
        missing=1
    fi
}
while read -r file; do
    check "$file" "$file" CMakeLists.txt cmake/Programs.cmake
done < <(git ls-files --cached --others --exclude-standard 'src/*.cpp')
while read -r file; do
    check "$file" "${file#tests/}" tests/CMakeLists.txt
done < <(git ls-files --cached --others --exclude-standard 'tests/*.cpp')
while read -r file; do
    check "$file" "$(basename "$file" .cpp)" fuzz/CMakeLists.txt
done < <(git ls-files --cached --others --exclude-standard 'fuzz/*_fuzz.cpp')
exit "$missing"
