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

# The command line, answered before any window: run where no window could open (no display),
# each case must end with its status and print what it should, on its stream, and nothing
# on the other. Columns: the case, the exit status, what standard output and standard error
# hold (an extended regular expression; empty: nothing at all), the arguments.
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
usage='^Usage: bewegungen \[OPTION\]$'
named() { printf '%s\n%s' "^bewegungen: unknown option '$1'\$" "^Try 'bewegungen --help'"; }
command_line() {
    local what="$1" status="$2" out="$3" err="$4" got=0 stream
    shift 4
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$prefix/bin/bewegungen" "$@" \
        >"$work/out" 2>"$work/err" || got=$?
    [ "$got" -eq "$status" ] || fail "$what ($*): status $got, expected $status; $(cat "$work/err")"
    for stream in out err; do
        local want=$out
        [ "$stream" = err ] && want=$err
        if [ -z "$want" ]; then
            [ ! -s "$work/$stream" ] || fail "$what ($*): std$stream says $(cat "$work/$stream")"
        else
            while read -r pattern; do
                grep -qE -- "$pattern" "$work/$stream" ||
                    fail "$what ($*): std$stream lacks /$pattern/: $(cat "$work/$stream")"
            done <<<"$want"
        fi
    done
}
command_line "help" 0 "$usage"$'\n'"^  -h, --help "$'\n'"^      --version " "" --help
command_line "help, short" 0 "$usage" "" -h
command_line "version" 0 "^Simulation von Bewegungen $version\$" "" --version
command_line "unknown long option" 2 "" "$(named --bogus)" --bogus
command_line "unknown short option" 2 "" "$(named -x)" -x
command_line "no abbreviations" 2 "" "$(named --vers)" --vers
command_line "Qt's option in a form Qt does not take" 2 "" "$(named --platform=xcb)" --platform=xcb
command_line "the first option decides: help" 0 "$usage" "" --help --bogus
command_line "the first option decides: unknown" 2 "" "$(named --bogus)" --bogus --help
command_line "Qt's options go on to Qt" 0 "^Simulation von Bewegungen $version\$" "" \
    -platform offscreen --style fusion -reverse -style=fusion -qwindowtitle -x --version
command_line "no option: the window, as ever" 1 "" "no display to show the window on" notes.txt
command_line "after --, no option: the window" 1 "" "no display to show the window on" -- --bogus
[ "$("$prefix/bin/bewegungen" -h)" = "$("$prefix/bin/bewegungen" --help)" ] || fail "-h is not --help"
status=0
"$prefix/bin/bewegungen" --help >/dev/full 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "--help that cannot be written: status $status, expected 1"
# The manual page names every option --help lists.
manual=$(zcat "$prefix/share/man/man1/bewegungen.1.gz" | sed 's/\\-/-/g')
for option in $("$prefix/bin/bewegungen" --help | grep -oE -- '(^|  |, )--?[a-z]+' | tr -d ', '); do
    grep -q -- "$option" <<<"$manual" || fail "the manual page does not name $option"
done
echo "installed entry, icons in every size, metainfo, program and its command line are in place"
