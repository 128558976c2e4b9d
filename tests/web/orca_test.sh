#!/usr/bin/env bash
# What Orca (Debian's orca) says of the browser edition in Debian's firefox-esr: the page
# PAGE in a kiosk window (the page at the screen's top left) under Xvfb with openbox, in a
# D-Bus session of its own with the accessibility bus, the keys and the mouse through the
# X server, Orca's speech from its debug log (tests/window/orca_session.sh). Each step waits
# for what it expects with a generous deadline.
# The page as it opens, then one short run stopped by the keyboard: while a motion runs,
# Firefox sends Orca ten new readouts a second, so the run is kept short (on a busy machine
# Orca fell minutes behind the keys); the graph cursor was measured by hand (docs/accessibility.md).
set -euo pipefail
page="$1"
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
heard "Simulation von Bewegungen" || { fail "no window: $(since | tr '\n' '|')"; exit 1; }
# The page is there once its slider is in Firefox's accessible tree (up to 180 s).
/usr/bin/python3 - "$here/../window" <<'CHECK' || { fail "the page's slider never came"; exit 1; }
import sys
import time

sys.path.insert(0, sys.argv[1])
from at_spi_common import find_application, one

end = time.monotonic() + 180
while time.monotonic() < end:
    firefox = find_application("Firefox", 5)
    if firefox is not None and one(firefox, "slider", "Schubkraftregler") is not None:
        sys.exit(0)
    time.sleep(1)
sys.exit(1)
CHECK
quiet
echo "load -> $(since | tr '\n' '|')"

# What Firefox gives a reader, in the order of browse mode: the readouts as the screen shows
# them, top to bottom.
order=$(/usr/bin/python3 - "$here/../window" <<'ORDER'
import sys

sys.path.insert(0, sys.argv[1])
from at_spi_common import descendants, find_application

names = {"t =": "t", "s(t) =": "s", "v(t) =": "v", "a(t) =": "a"}
order = []
for accessible in descendants(find_application("Firefox", 5)):
    try:
        text = accessible.queryText().getText(0, -1)
    except NotImplementedError:
        continue
    order += [name for prefix, name in names.items() if text.startswith(prefix)]
print(" ".join(order))
ORDER
)
[ "$order" = "t s v a" ] || fail "the readouts in Firefox's order: '$order', not 't s v a'"

# Tab to the slider: its name, role, value with unit, description.
says "Schubkraftregler .*slider 0 m/s²" Tab
# Each move by a key: the value text with its unit, once, and nothing else: the acceleration
# readout, a live region between runs, says the same and stays quiet for the slider's own move.
for value in 1 2 3; do
    says "^$value m/s²\$" Up
    [ "$(since | grep -c "^$value m/s²\$")" = 1 ] ||
        fail "'$value m/s²' not said once: $(since | tr '\n' '|')"
    [ "$(since | grep -c "a(t) =")" = 0 ] ||
        fail "the acceleration readout was heard after the slider: $(since | tr '\n' '|')"
done

# Shift+Tab back to "Start"; the wheel over the slider then moves it a step down without its
# focus: the readout is heard, once. (Orca takes the wheel's button for a click on the slider
# and may say its new value as well.)
says "Start" shift+Tab
centre=$(/usr/bin/python3 - "$here/../window" <<'CENTRE'
import sys

import pyatspi

sys.path.insert(0, sys.argv[1])
from at_spi_common import find_application, one

box = one(find_application("Firefox", 5), "slider", "Schubkraftregler").queryComponent() \
    .getExtents(pyatspi.DESKTOP_COORDS)
print(box.x + box.width // 2, box.y + box.height // 2)
CENTRE
)
# shellcheck disable=SC2086 # x and y
xdotool mousemove $centre
mark
xdotool click 5
heard "^a(t) = 2 m/s²\$" || fail "the wheel: no 'a(t) = 2 m/s²' from Orca: $(since | tr '\n' '|')"
quiet
echo "wheel -> $(since | tr '\n' '|')"
[ "$(since | grep -c "^a(t) = 2 m/s²\$")" = 1 ] ||
    fail "'a(t) = 2 m/s²' not said once: $(since | tr '\n' '|')"

# A run from "Start" (Space), then Tab to "Stop" and Space: the focused button's new caption
# "Clear" is heard once; "weiter", the new caption of "Start", is not.
# (The readouts, live regions again once stopped, were heard on some runs by hand.)
xdotool key space
says "Stop push button" Tab Tab
says "^Clear\$" space
[ "$(since | grep -c "^Clear\$")" = 1 ] || fail "'Clear' not said once: $(since | tr '\n' '|')"
[ "$(since | grep -c "weiter")" = 0 ] || fail "the caption of the unfocused button was said: $(since | tr '\n' '|')"

# Nothing of the page that Orca could not speak (Orca's failures on Firefox's own events of
# loading a document, "object:state-changed:busy", are not the page's).
! grep -a -m 1 "bad content sent to speak" "$log" || fail "Orca could not speak what the page sent"
if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "Orca read the page in Firefox"
