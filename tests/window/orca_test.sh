#!/usr/bin/env bash
# What Orca, the screen reader of Debian's classrooms, really says of the program: Orca itself
# (Debian's orca) under Xvfb with openbox, in a D-Bus session of its own with the accessibility
# bus, the program in German, the keys through the X server. Orca's debug log
# records every utterance ("SPEECH OUTPUT: '...'"); each step waits for the words it expects,
# with a generous deadline (60 s), then for quiet, and checks that nothing more was said.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

source "$here/at_spi_session.sh"
source "$here/orca_session.sh"
source "$here/pulse_session.sh"

LC_ALL=de_DE.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/stderr" &
app=$!
pids+=($app)
window=$(find_window "Simulation von Bewegungen")
[ -n "$window" ] || { echo "FAIL: no window"; exit 1; }
start_orca
xdotool windowactivate --sync "$window" 2>/dev/null || true
heard "Start push button" || fail "the window's focus not read: $(since | tr '\n' '|')"
quiet

# Tab to the slider: its name with the value and unit, its role, its description.
says "Schubkraftregler, 0 m/s² slider" Tab
# Each move by a key: the new value with its unit, once.
for value in 1 2 3; do
    says "Schubkraftregler, $value m/s²" Up
    once "Schubkraftregler, $value m/s²"
done
says "Schubkraftregler, 2 m/s²" Down
once "Schubkraftregler, 2 m/s²"

# A run at 2 m/s² from "Start": while it runs, with the readouts changing ten times a second,
# Orca says nothing.
says "Start push button" shift+Tab
xdotool key space
quiet
says "Stop push button" Tab Tab
silent_for 3 "during the run"
# Space on the focused "Stop": its new caption is heard, and nothing else.
says "Clear" space
once "Clear"

# The run's table as Ctrl+C copies it (t, s, v, a a row; row k is sample k): the values each
# move of a pinned cursor must be heard with, in the readouts' forms.
xdotool key ctrl+c
table=()
for _ in $(seq 100); do
    mapfile -t table < <(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
    [ "${#table[@]}" -gt 40 ] && break
    sleep 0.2
done
values() {
    local t s v a
    IFS=$'\t' read -r t s v a <<<"${table[$1]}"
    echo "t = $t s; s(t) = $s m; v(t) = $v m/s; a(t) = $a m/s²"
}
last=$((${#table[@]} - 1))
if [ "$last" -lt 40 ]; then
    fail "the run's table has ${#table[@]} rows"
else
    # A click at column 20 of the velocity graph (at 8, 240 in the window) pins the cursor
    # there and gives the graph the keyboard; each key then moves it, heard once with its values.
    mark
    xdotool mousemove --window "$window" 28 300 sleep 0.5 click 1
    heard "$(values 20)" || fail "the pinning click: no '$(values 20)'; Orca said: $(since | tr '\n' '|')"
    quiet
    echo "click -> $(since | tr '\n' '|')"
    # Heard once: with the graph as it takes the keyboard, not again as a change.
    [ "$(since | grep -c -F "$(values 20)")" -eq 1 ] ||
        fail "the pinning click says the values more than once: $(since | tr '\n' '|')"
    for step in "Right 21" "Right 22" "Left 21" "End $last" "Home 1"; do
        read -r key sample <<<"$step"
        says "$(values "$sample")" "$key"
        once "$(values "$sample")"
    done
    # F8 plays the pinned graph as sound: heard once as "v(t) als Ton", then nothing while the
    # sound goes on (4 s).
    says "v(t) als Ton" F8
    [ "$(since | wc -l)" -eq 1 ] || fail "F8: more than its notice heard: $(since | tr '\n' '|')"
    silent_for 3 "while v(t) played"
    xdotool key Escape
    quiet
fi

# A whole run: "Clear", then "Start" at 2 m/s². Its end, at t = 50 s, is heard once with the
# final readouts, and nothing else while it runs.
says "Start push button" space
mark
xdotool key space
ending="Lauf beendet: t = 50 s; s(t) = 2510,00 m; v(t) = 100,00 m/s; a(t) = 2 m/s²"
for _ in $(seq 150); do since | grep -q -F "$ending" && break; sleep 1; done
quiet
echo "a run of 50 s -> $(since | tr '\n' '|')"
[ "$(since | grep -c -F "$ending")" -eq 1 ] || fail "the run's end not heard once as '$ending'"
[ "$(since | grep -v -c -F "$ending")" -eq 0 ] || fail "more than the run's end heard during the run"

# The readouts with the run's last values: in flat review (the keypad: Orca+7 to the top, 9
# line by line) and by Orca's command for the status bar (Orca+Enter of the keypad twice).
readouts=("t = 50 s" "s(t) = 2510,00 m" "v(t) = 100,00 m/s" "a(t) = 2 m/s²")
flat_review() {
    mark
    xdotool key Insert+KP_Home
    for _ in $(seq 16); do sleep 0.4; xdotool key KP_Page_Up; done
    quiet
}
flat_review
echo "flat review at 100 % -> $(since | tr '\n' '|')"
for readout in "${readouts[@]}"; do
    since | grep -q -F "$readout" || fail "flat review at 100 %: no '$readout'"
done
mark
xdotool key --delay 120 Insert+KP_Enter Insert+KP_Enter
heard "statusbar" || fail "no status bar"
quiet
echo "status bar -> $(since | tr '\n' '|')"
for readout in "${readouts[@]}"; do
    since | grep -q -F "$readout" || fail "status bar: no '$readout'"
done
# At 300 %, the view moved to the slider by Tab: flat review reads every readout the screen
# shows (the window's part of the screen, as the reader's tree tells it).
xdotool key --delay 300 ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus Tab
sleep 2
quiet
flat_review
echo "flat review at 300 % -> $(since | tr '\n' '|')"
mapfile -t shown < <(/usr/bin/python3 - "$here" <<'SHOWN'
import sys
sys.path.insert(0, sys.argv[1])
import pyatspi
from at_spi_common import descendants, find_application

application = find_application("bewegungen")
frame = application.getChildAtIndex(0)
window = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
for label in descendants(application):
    if label.getRoleName() == "label" and label.name.startswith(("t =", "s(t) =", "v(t) =", "a(t) =")):
        box = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if (window.x <= box.x and box.x + box.width <= window.x + window.width
                and window.y <= box.y and box.y + box.height <= window.y + window.height):
            print(label.name)
SHOWN
)
echo "readouts on the screen at 300 %: ${shown[*]}"
[ "${#shown[@]}" -ge 2 ] || fail "at 300 % fewer than two readouts on the screen: ${shown[*]}"
for readout in "${shown[@]}"; do
    since | grep -q -F "$readout" || fail "flat review at 300 %: no '$readout'"
done
xdotool key ctrl+0

# Orca handled every event: no name change it failed on.
! orca_failed >/dev/null || fail "Orca failed on an event: $(orca_failed)"

kill "$app" 2>/dev/null || true
if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "Orca said what the lesson needs"
