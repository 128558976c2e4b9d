#!/usr/bin/env bash
# What Orca (Debian's orca) says of the browser edition in Debian's firefox-esr: the page
# PAGE in a kiosk window (the page at the screen's top left) under Xvfb with openbox, in a
# D-Bus session of its own with the accessibility bus, the keys and the mouse through the
# X server, Orca's speech from its debug log (tests/window/orca_session.sh). Each step waits
# for what it expects with a generous deadline. The graph cursor's values are checked against
# the desktop program's run table (RUN_EXPORT, tools/run_export) for the same lesson.
set -euo pipefail
page="$1"
run_export="${RUN_EXPORT:?run_export of the desktop build}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

source "$here/../window/at_spi_session.sh"
source "$here/../window/orca_session.sh"

# A profile of its own: no first-run pages, the page in German.
profile="$work/firefox"
mkdir -p "$profile"
cat >"$profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("intl.accept_languages", "de-DE, de");
PREFS

start_orca
mark
LC_ALL=de_DE.UTF-8 GNOME_ACCESSIBILITY=1 firefox-esr --no-remote --profile "$profile" --kiosk \
    "file://$page" >"$work/firefox.log" 2>&1 &
pids+=($!)
# Loaded, Orca reads the page from its top (its say-all on load) until done.
heard "Finished loading Simulation von Bewegungen" ||
    { fail "the page not loaded: $(since | tr '\n' '|')"; exit 1; }
quiet
echo "load -> $(since | tr '\n' '|')"

# Tab to the slider: its name, role, value with unit, description.
says "Schubkraftregler .*slider 0 m/s²" Tab
# Each move by a key: the value text with its unit, once; the acceleration readout, a live
# region between runs, follows it.
for value in 1 2 3; do
    says "^$value m/s²\$" Up
    [ "$(since | grep -c "^$value m/s²\$")" = 1 ] ||
        fail "'$value m/s²' not said once: $(since | tr '\n' '|')"
done

# A run from "Start": nothing is spoken while it runs; "Stop" pressed by Space. Orca's web
# script passes over name changes in a page, so the new caption "Clear" is not heard; what
# it says is printed.
says "Start push button" shift+Tab
xdotool key space
quiet
says "Stop push button" Tab Tab
silent_for 3 "during the run"
mark
xdotool key space
sleep 2
quiet
echo "space on Stop -> $(since | tr '\n' '|')"

# The same lesson in the desktop program: its run table (row k is sample k).
echo '[["slider", -3], ["click", "B_Start"], ["ticks", 25], ["table"]]' >"$work/lesson.json"
mapfile -t table < <(LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen "$run_export" run "$work/lesson.json" \
    2>/dev/null | tail -n 1 | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["table"])')
values() {
    local t s v a
    IFS=$'\t' read -r t s v a <<<"${table[$1]}"
    echo "Werte am Cursor t = $t s s(t) = $s m v(t) = $v m/s a(t) = $a m/s²"
}
[ "${#table[@]}" -gt 22 ] || { fail "the desktop's table: ${table[*]}"; exit 1; }
# The graph cursor: a click in the velocity graph (at 8, 240 in the page) pins it at column
# 20 and gives the graph the keyboard (Orca: "v(t) image" and its description). In browse
# mode Orca takes the arrow keys for itself: its focus mode (Insert+A) lets them through to
# the page. Each move is then heard once with its values, from the box, a live region.
mark
xdotool mousemove 28 300 sleep 0.5 click 1
heard "v(t) image" || fail "the click: no 'v(t) image'; Orca said: $(since | tr '\n' '|')"
quiet
says "Focus mode" Insert+a
for step in "Right 21" "Right 22" "Left 21" "Home 1"; do
    read -r key sample <<<"$step"
    says "$(values "$sample")" "$key"
    once "$(values "$sample")"
done
says "^Werte am Cursor t = [0-9,]* s s(t) = [0-9,]* m v(t) = [0-9,]* m/s a(t) = 3 m/s²\$" End
[ "$(since | wc -l)" = 1 ] || fail "End: more than the values: $(since | tr '\n' '|')"

! orca_failed >/dev/null || fail "Orca failed on an event: $(orca_failed)"
if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "Orca read the page in Firefox"
