#!/usr/bin/env bash
# Installs the build into temporary prefixes and checks what lands there: every
# file, the desktop entry and manual pages through their validators, the icons'
# sizes, the console's hand-over to its terminal program at a terminal, and the
# launcher's per-user folder (with a stand-in for the program).
# Usage: install_test.sh BUILD_DIR
set -euo pipefail

build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

sizes=(16 22 24 32 48 64 128 256)
expected=(
    "bin/vorbex-calculator"
    "bin/vorbex-console"
    "bin/vorbex-calculator-launcher"
    "libexec/vorbex-calculator/vorbex-console-terminal"
    "share/vorbex-calculator/Vorbex Calculator.in0"
    "share/vorbex-calculator/vorbex-calculator-help.html"
    "share/applications/vorbex-calculator.desktop"
    "share/icons/hicolor/scalable/apps/vorbex-calculator.svg"
    "share/man/man1/vorbex-calculator.1"
    "share/man/man1/vorbex-console.1"
)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/vorbex-calculator.png"); done
for file in "${expected[@]}"; do
    [[ -s "$prefix/$file" ]] || fail "not installed: $file"
done
for program in vorbex-calculator vorbex-console vorbex-calculator-launcher; do
    [[ -x "$prefix/bin/$program" ]] || fail "not executable: bin/$program"
done
[[ -x "$prefix/libexec/vorbex-calculator/vorbex-console-terminal" ]] ||
    fail "not executable: libexec/vorbex-calculator/vorbex-console-terminal"

# At a terminal (script gives it one) the installed console finds its terminal
# program under this prefix, not only under the configured one.
if command -v script >/dev/null; then
    out=$(printf '1+2\n' | XDG_STATE_HOME="$tmp/state" script -qec "$prefix/bin/vorbex-console" /dev/null)
    [[ "$out" == *"1+2 = 3"* && "$out" != *"no line editing"* ]] ||
        fail "the installed console at a terminal: got '$out'"
else
    echo "script is not installed: the console at a terminal is not checked"
fi

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in "${sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/vorbex-calculator.png"
    [[ -f "$icon" && "$(png_size "$icon")" == "${size}x${size}" ]] || fail "icon ${size}x${size} has another size"
done
grep -q '<svg ' "$prefix/share/icons/hicolor/scalable/apps/vorbex-calculator.svg" || fail "the scalable icon is no SVG"

entry="$prefix/share/applications/vorbex-calculator.desktop"
if ! report=$(desktop-file-validate "$entry" 2>&1) || [[ -n "$report" ]]; then
    fail "desktop-file-validate: $report"
fi
grep -qxF "Exec=\"$prefix/bin/vorbex-calculator-launcher\"" "$entry" || fail "the entry does not run the installed launcher"
grep -qxF "Icon=vorbex-calculator" "$entry" || fail "the entry names another icon"
grep -qxF "Categories=Utility;Calculator;" "$entry" || fail "the entry has other categories"

metainfo="$prefix/share/metainfo/org.vorbex.calculator.metainfo.xml"
[[ -f "$metainfo" ]] || fail "no AppStream metainfo"
grep -qF '<launchable type="desktop-id">vorbex-calculator.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
if command -v appstreamcli >/dev/null; then
    report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
else
    echo "appstreamcli is not installed: the metainfo is not validated"
fi

for page in vorbex-calculator vorbex-console; do
    if ! report=$(mandoc -T lint -W warning "$prefix/share/man/man1/$page.1" 2>&1) || [[ -n "$report" ]]; then
        fail "mandoc on $page.1: $report"
    fi
done

# DESTDIR stages the files; the entry still names the final place.
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /opt/vorbex >/dev/null
[[ -x "$tmp/stage/opt/vorbex/bin/vorbex-calculator" ]] || fail "DESTDIR: program not staged"
grep -qxF 'Exec="/opt/vorbex/bin/vorbex-calculator-launcher"' \
    "$tmp/stage/opt/vorbex/share/applications/vorbex-calculator.desktop" || fail "DESTDIR leaked into the entry"

# The launcher, with a stand-in program that tells where it was started and with what.
cat >"$prefix/bin/vorbex-calculator" <<'STANDIN'
#!/bin/sh
echo "$PWD|$*"
STANDIN
layout="Vorbex Calculator.in0"

out=$(env -u XDG_DATA_HOME HOME="$tmp/home" "$prefix/bin/vorbex-calculator-launcher" one two)
folder="$tmp/home/.local/share/vorbex-calculator"
[[ "$out" == "$folder|one two" ]] || fail "launcher without XDG_DATA_HOME: got '$out'"
cmp -s "$folder/$layout" "$prefix/share/vorbex-calculator/$layout" || fail "launcher did not copy the layout file"

echo mine >"$folder/$layout"
env -u XDG_DATA_HOME HOME="$tmp/home" "$prefix/bin/vorbex-calculator-launcher" >/dev/null
[[ "$(cat "$folder/$layout")" == mine ]] || fail "launcher replaced an existing layout file"

out=$(XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home" "$prefix/bin/vorbex-calculator-launcher")
[[ "$out" == "$tmp/xdg/vorbex-calculator|" && -f "$tmp/xdg/vorbex-calculator/$layout" ]] ||
    fail "launcher with XDG_DATA_HOME: got '$out'"

out=$(XDG_DATA_HOME="relative" HOME="$tmp/home" "$prefix/bin/vorbex-calculator-launcher")
[[ "$out" == "$folder|" ]] || fail "launcher with a relative XDG_DATA_HOME: got '$out'"

# Started through a symbolic link (as from a bin folder on PATH), it still finds its files.
mkdir -p "$tmp/path"
ln -s "$prefix/bin/vorbex-calculator-launcher" "$tmp/path/vorbex-calculator-launcher"
rm -rf "$tmp/home2"
out=$(env -u XDG_DATA_HOME HOME="$tmp/home2" "$tmp/path/vorbex-calculator-launcher")
[[ "$out" == "$tmp/home2/.local/share/vorbex-calculator|" && -f "$tmp/home2/.local/share/vorbex-calculator/$layout" ]] ||
    fail "launcher through a link: got '$out'"

# The README's uninstall line removes every installed file, names with blanks
# included, and nothing in the folder it is run in.
uninstall=$(sed -n "s|.*\`\(xargs [^\`]*\) < build/install_manifest.txt\`.*|\\1|p" "$(dirname "$0")/../../README.md")
if [[ -z "$uninstall" ]]; then
    fail "the README gives no uninstall line"
else
    cmake --install "$build" --prefix "$tmp/removed" >/dev/null
    manifest="$(cd "$build" && pwd)/install_manifest.txt"
    mkdir -p "$tmp/elsewhere"
    touch "$tmp/elsewhere/Calculator.in0"
    (cd "$tmp/elsewhere" && eval "$uninstall" <"$manifest")
    while IFS= read -r file; do
        [[ ! -e "$file" ]] || fail "the uninstall line left $file"
    done <"$manifest"
    [[ -e "$tmp/elsewhere/Calculator.in0" ]] || fail "the uninstall line removed a file in the current folder"
fi

if ((failures)); then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "install tree, entry, icons, manual pages and launcher: all good"
