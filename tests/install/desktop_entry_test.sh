#!/usr/bin/env bash
# cmake --install into a scratch prefix: the program, a valid desktop entry with the German
# name in Education/Science, and the icon it names.
set -euo pipefail
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/bewegungen.desktop"
icon="$prefix/share/icons/hicolor/64x64/apps/bewegungen.png"

fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/bewegungen" ] || fail "no program in bin/"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx 'Name=Simulation von Bewegungen' "$entry" || fail "wrong name"
grep -qx 'Type=Application' "$entry" || fail "not an application"
categories=$(sed -n 's/^Categories=//p' "$entry")
[[ ";$categories" == *";Education;"* && ";$categories" == *";Science;"* ]] ||
    fail "categories are '$categories'"
name=$(sed -n 's/^Icon=//p' "$entry")
[ "$name" = bewegungen ] || fail "icon name '$name'"
[ -f "$icon" ] || fail "no icon installed"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "icon is not a PNG"
exec_name=$(sed -n 's/^Exec=//p' "$entry" | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_name" ] || fail "Exec '$exec_name' is not the installed program"
echo "installed entry, icon and program are in place"
