#!/usr/bin/env bash
# cmake --install into a scratch prefix: the program, a desktop entry with the German name in
# one main category (Education) that the validator passes without a hint, the icon it names in
# every menu size, the AppStream metainfo that software centres read with the version's
# release, and the manual page.
set -euo pipefail
build="$1"
source="$2"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/bewegungen.desktop"

fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/bewegungen" ] || fail "no program in bin/"
[ -f "$entry" ] || fail "no desktop entry"
# Hints count too: two main categories would list the program twice in some menus.
hints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry does not validate: $hints"
[ -z "$hints" ] || fail "desktop-file-validate says: $hints"
grep -qx 'Name=Simulation von Bewegungen' "$entry" || fail "wrong name"
grep -qx 'Type=Application' "$entry" || fail "not an application"
categories=$(sed -n 's/^Categories=//p' "$entry")
[[ ";$categories" == *";Education;"* && ";$categories" == *";Physics;"* ]] ||
    fail "categories are '$categories'"
name=$(sed -n 's/^Icon=//p' "$entry")
[ "$name" = bewegungen ] || fail "icon name '$name'"
exec_name=$(sed -n 's/^Exec=//p' "$entry" | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_name" ] || fail "Exec '$exec_name' is not the installed program"

# Every size a PNG of exactly that many pixels (width and height from the IHDR chunk).
bytes() { od -An -v -tu1 -j"$2" -N"$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$name.png"
    [ -f "$icon" ] || fail "no ${size} px icon"
    [ "$(bytes "$icon" 0 8)" = "137 80 78 71 13 10 26 10" ] || fail "${size} px icon is not a PNG"
    [ "$(bytes "$icon" 12 4)" = "73 72 68 82" ] || fail "${size} px icon has no IHDR first"
    dims=$(bytes "$icon" 16 8)
    want="0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))"
    [ "$dims" = "$want" ] || fail "${size} px icon has width and height bytes '$dims'"
done

# The metainfo: valid for AppStream, German name, launched through the installed entry.
metainfos=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#metainfos[@]} -eq 1 ] && [ -f "${metainfos[0]}" ] || fail "not one metainfo file"
metainfo="${metainfos[0]}"
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "metainfo file not named after '$id'"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
grep -q '<name>Simulation von Bewegungen</name>' "$metainfo" || fail "metainfo name"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$prefix/share/applications/$launchable" = "$entry" ] ||
    fail "metainfo launches '$launchable'"
# A screenshot only from a web address (the project has none of its own, so by default none).
if grep -q '<image' "$metainfo"; then
    grep -q '<image[^>]*>https://' "$metainfo" || fail "a screenshot that is no web address"
fi
# The version of the top CMakeLists.txt in the release list, the manual page and --version.
version=$(sed -n 's/^project(Bewegungen VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" ||
    fail "no release $version in the metainfo"
[ "$("$prefix/bin/bewegungen" --version)" = "Simulation von Bewegungen $version" ] ||
    fail "--version says '$("$prefix/bin/bewegungen" --version)'"
zcat "$prefix/share/man/man1/bewegungen.1.gz" | grep -q "^\.TH BEWEGUNGEN 1 .*\"bewegungen $version\"" ||
    fail "no manual page of version $version"
echo "installed entry, icons in every size, metainfo and program are in place"
