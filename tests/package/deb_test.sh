#!/usr/bin/env bash
# The Debian package as a school's IT installs it, on a Debian machine as root:
#   deb_test.sh <package.deb> <source folder>
# its control fields, dependencies and file list; lintian; the licence; installed with apt-get, the
# program on the PATH, in the menu and started from its installed path under Xvfb with its
# window titled as ever; then purged, with nothing of it left.
set -euo pipefail
deb=$(realpath "$1")
source_dir=$(realpath "$2")

fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "installs a package: run as root"

# The version and release date as the top CMakeLists.txt sets them: the reference for every
# place the version shows.
version=$(sed -n 's/^project(Bewegungen VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
release_date=$(sed -n 's/^set(BEWEGUNGEN_RELEASE_DATE \(.*\))$/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] && [ -n "$release_date" ] || fail "no version or release date in CMakeLists.txt"
field() { dpkg-deb -f "$deb" "$1"; }

# ---- The package as a file. ----
[ "$(field Package)" = bewegungen ] || fail "package name '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version '$(field Version)', expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture '$(field Architecture)'"
[ "$(field Section)" = education ] || fail "section '$(field Section)'"
[ "$(basename "$deb")" = "bewegungen_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "file named $(basename "$deb")"
echo "package bewegungen $version for $(field Architecture)"

# Exactly these files, nothing of the build or the tests.
expected_files=(
    usr/bin/bewegungen
    usr/share/applications/bewegungen.desktop
    usr/share/doc/bewegungen/changelog.gz
    usr/share/doc/bewegungen/copyright
    usr/share/man/man1/bewegungen.1.gz
    usr/share/metainfo/de.schulphysik.bewegungen.metainfo.xml
)
for size in 16 24 32 48 64 128 256; do
    expected_files+=("usr/share/icons/hicolor/${size}x${size}/apps/bewegungen.png")
done
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
want=$(printf '%s\n' "${expected_files[@]}" | LC_ALL=C sort)
[ "$files" = "$want" ] || fail "files in the package:"$'\n'"$(diff <(echo "$want") <(echo "$files"))"
echo "files: the program, menu entry, ${#expected_files[@]} files in all"

# Every library the program needs is named in Depends by the package that holds it, and the
# font its window is drawn in.
depends=$(field Depends)
unpacked=$(mktemp -d)
cleanup_unpacked() { rm -rf "$unpacked"; }
trap cleanup_unpacked EXIT
dpkg-deb -x "$deb" "$unpacked"
mapfile -t needed < <(objdump -p "$unpacked/usr/bin/bewegungen" | sed -n 's/^ *NEEDED *//p')
[ ${#needed[@]} -ge 4 ] || fail "the program needs only ${needed[*]}?"
# The package that holds a file; with merged /usr a library may be registered under /lib.
owner_of() {
    local path
    for path in "$1" "$(realpath "$1")" "${1#/usr}" "/usr$1"; do
        dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
    done
    return 1
}
names() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
for library in "${needed[@]}"; do
    path=$(ldd "$unpacked/usr/bin/bewegungen" | sed -n "s|^[[:space:]]*$library => \([^ ]*\) .*|\1|p")
    [ -n "$path" ] || fail "$library is not found on this machine"
    owner=$(owner_of "$path") || fail "no package holds $path"
    names "$owner" || fail "$library comes from $owner, which Depends does not name: $depends"
done
names fonts-liberation2 || fail "Depends does not name fonts-liberation2: $depends"
echo "Depends: $depends"

# ---- lintian: no error and no warning (what it says beyond that is listed in docs/development.md). ----
lintian_status=0
said=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$said" || true
[ "$lintian_status" -eq 0 ] || fail "lintian exit status $lintian_status"
echo "lintian: exit status 0"

# ---- The licence: GPL-3.0-or-later in LICENSE, in the copyright file (Debian's machine-readable
# format, which lintian has just read) and in the metainfo, where AppStream takes it as free. ----
cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3 ||
    fail "LICENSE is not the text of /usr/share/common-licenses/GPL-3"
copyright="$unpacked/usr/share/doc/bewegungen/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format: $(head -n 1 "$copyright")"
every_file=$(awk -v RS= '/^Files: \*\n/' "$copyright")
grep -qx 'License: GPL-3.0+' <<<"$every_file" || fail "Files: * is not under GPL-3.0+: $every_file"
grep -q '"/usr/share/common-licenses/GPL-3"' "$copyright" || fail "the copyright file names no GPL-3 text"
project_license=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' \
    "$unpacked/usr/share/metainfo/de.schulphysik.bewegungen.metainfo.xml")
[ "$project_license" = GPL-3.0-or-later ] || fail "the metainfo's project_license is '$project_license'"
said=$(appstreamcli validate --no-net --pedantic \
    "$unpacked/usr/share/metainfo/de.schulphysik.bewegungen.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate --pedantic: $said"
said=$(appstreamcli check-license "$project_license")
grep -qx 'Free and Open Source: yes' <<<"$said" || fail "AppStream on $project_license: $said"
echo "licence: $project_license in LICENSE, copyright (GPL-3.0+) and metainfo"

# ---- Installed with apt-get, as a school's IT does. ----
# What exists of the program outside the package's files before it is installed: the same
# must be left after purging it.
leftovers() {
    find /usr /etc /var/lib/dpkg/info /var/cache/apt/archives -iname '*bewegungen*' 2>/dev/null |
        LC_ALL=C sort
}
# apt-get, quiet unless it fails; waits for another apt-get on the machine to finish.
apt_get() {
    local log status=0
    log=$(DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@" 2>&1) ||
        status=$?
    [ "$status" -eq 0 ] || echo "apt-get $*: $log"
    return "$status"
}
if dpkg-query -W -f='${Status}' bewegungen 2>/dev/null | grep -q installed; then
    apt_get purge bewegungen
fi
before=$(leftovers)
installed=0
purge() {
    [ "$installed" -eq 1 ] || return 0
    installed=0
    apt_get purge bewegungen || true
}
trap 'purge; cleanup_unpacked' EXIT
installed=1
apt_get install "$deb"
dpkg-query -W -f='${Status} ${Version}\n' bewegungen | grep -qx "install ok installed $version" ||
    fail "not installed: $(dpkg-query -W -f='${Status} ${Version}' bewegungen)"
# Every file of the package is installed, but where dpkg is told to leave some out (slim
# container images leave out manual pages and documentation with path-exclude).
excluded() {
    local rule verdict=1
    while read -r rule; do
        case "$rule" in
        path-exclude=* | path-exclude\ *)
            # shellcheck disable=SC2053
            [[ "/$1" == ${rule#path-exclude[= ]} ]] && verdict=0 ;;
        path-include=* | path-include\ *)
            [[ "/$1" == ${rule#path-include[= ]} ]] && verdict=1 ;;
        esac
    done < <(cat /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* 2>/dev/null)
    return "$verdict"
}
for file in "${expected_files[@]}"; do
    [ -f "/$file" ] || excluded "$file" || fail "/$file is not installed"
done
[ "$(command -v bewegungen)" = /usr/bin/bewegungen ] || fail "bewegungen on the PATH is $(command -v bewegungen)"
echo "installed: $(dpkg-query -W -f='${Package} ${Version} ${Status}' bewegungen)"

# The version everywhere it shows.
[ "$(bewegungen --version)" = "Simulation von Bewegungen $version" ] ||
    fail "bewegungen --version says '$(bewegungen --version)'"
changelog_top=$(zcat "$unpacked/usr/share/doc/bewegungen/changelog.gz" | head -n 1)
[ "$changelog_top" = "bewegungen ($version) stable; urgency=medium" ] ||
    fail "changelog begins '$changelog_top'"
changelog_date=$(zcat "$unpacked/usr/share/doc/bewegungen/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -n 1)
[ "$changelog_date" = "$(LC_ALL=C date -u -R -d "$release_date")" ] ||
    fail "changelog dated '$changelog_date', released $release_date"
metainfo=/usr/share/metainfo/de.schulphysik.bewegungen.metainfo.xml
grep -q "<release version=\"$version\" date=\"$release_date\"/>" "$metainfo" ||
    fail "the metainfo lists no release $version of $release_date"
zcat "$unpacked/usr/share/man/man1/bewegungen.1.gz" | grep -q "\"bewegungen $version\"" ||
    fail "the manual page names another version"
echo "version $version: package, --version, changelog, metainfo, manual page"

# In the menu: a valid entry that starts the installed program with an installed icon, and
# metainfo that AppStream accepts, whose screenshot (if any) is a web address.
entry=/usr/share/applications/bewegungen.desktop
hints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry: $hints"
[ -z "$hints" ] || fail "desktop-file-validate says: $hints"
[ "$(sed -n 's/^Exec=//p' "$entry")" = bewegungen ] || fail "the menu runs $(sed -n 's/^Exec=//p' "$entry")"
[ -f "/usr/share/icons/hicolor/48x48/apps/$(sed -n 's/^Icon=//p' "$entry").png" ] ||
    fail "no icon for the menu"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
if grep -q '<image' "$metainfo"; then
    grep -q '<image[^>]*>https://' "$metainfo" || fail "a screenshot that is no web address"
fi

# Started from its installed path under Xvfb with openbox, found by its title as ever.
(
    source "$source_dir/tests/window/x_session.sh"
    # The window manager first: a window mapped while openbox still starts up may never be
    # shown (seen on a busy machine).
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        fail "openbox did not start"
    /usr/bin/bewegungen 2>"$work/stderr" &
    app=$!
    pids+=("$app")
    # Up to 60 s: a busy machine may take its time to start Qt from a cold disk cache.
    window=""
    for _ in $(seq 600); do
        window=$(xdotool search --onlyvisible --name '^Simulation von Bewegungen$' 2>/dev/null |
            head -n 1) || true
        [ -n "$window" ] && break
        kill -0 "$app" 2>/dev/null || fail "the program ended before its window: $(cat "$work/stderr")"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window titled 'Simulation von Bewegungen' (windows:" \
        "$(xdotool search --name . 2>/dev/null | while read -r id; do
            echo "$id '$(xdotool getwindowname "$id" 2>/dev/null)' $(xwininfo -id "$id" | grep 'Map State')"
        done)): $(cat "$work/stderr")"
    [ "$(readlink "/proc/$app/exe")" = /usr/bin/bewegungen ] || fail "not the installed program"
    wait_for outer_size 808x580 || fail "outer size $(outer_size)"
    # "Exit" lies at 696, 512 (75 × 25) in the client area.
    xdotool mousemove --window "$window" 733 524 click 1
    timeout 10 tail --pid="$app" -f /dev/null || fail "the program did not end on Exit"
    wait "$app" || fail "the program ended with status $?: $(cat "$work/stderr")"
)
echo "the installed program opened its window 'Simulation von Bewegungen', 808 x 580, and ended on Exit"

# ---- Purged: nothing of it is left. ----
installed=0
apt_get purge bewegungen
! dpkg-query -W -f='${Status}' bewegungen 2>/dev/null | grep -q installed || fail "still installed"
for file in "${expected_files[@]}"; do
    [ ! -e "/$file" ] || fail "/$file is left after purging"
done
[ ! -e /usr/share/doc/bewegungen ] || fail "/usr/share/doc/bewegungen is left"
after=$(leftovers)
[ "$before" = "$after" ] || fail "left after purging:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
! command -v bewegungen >/dev/null || fail "bewegungen still on the PATH"
echo "purged: nothing of it left"
