#!/usr/bin/env bash
# What Orca (Debian's orca) says of the list of keys that F1 opens: the window's title and one
# row, then each row the keys move to, once, at 100 % and at 300 % (where the list scrolls on
# the screen of 1024 × 768). Orca under Xvfb with openbox in a D-Bus session of its own, the
# program in German, the keys through the X server; every utterance from Orca's debug log.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

source "$here/at_spi_session.sh"
source "$here/orca_session.sh"

LC_ALL=de_DE.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/stderr" &
app=$!
pids+=($app)
window=$(find_window "Simulation von Bewegungen")
[ -n "$window" ] || { echo "FAIL: no window"; exit 1; }
start_orca
xdotool windowactivate --sync "$window" 2>/dev/null || true
heard "Start push button" || fail "the window's focus not read: $(since | tr '\n' '|')"
quiet

first="Für die Lehrkraft"
second="Strg+C: Messwerte des Laufs als Tabelle kopieren (t, s, v, a)"
last="Lizenz: freie Software: GNU GPL, Version 3 oder später"

# row_once ROW: since the mark, Orca said one thing, ROW (with the full stop Orca puts after a
# row that ends in a letter).
row_once() {
    [ "$(since | sed 's/\.$//')" = "$1" ] ||
        fail "expected only the row '$1', Orca said: $(since | tr '\n' '|')"
}

# read_list ZOOM: F1, the keys through the list, Escape.
read_list() {
    local zoom="$1" row
    # F1: the window's title and the first row, and no other row.
    says "$first" F1
    since | grep -q "Hilfe: Tasten" || fail "at $zoom: F1 did not say the title"
    since | sed 's/\.$//' | grep -qxF "$first" ||
        fail "at $zoom: F1 did not say the first row on its own: $(since | tr '\n' '|')"
    ! since | grep -q -F -e "Messwerte" -e "Lizenz" ||
        fail "at $zoom: F1 said more than the first row: $(since | tr '\n' '|')"
    # Down, End and Home: the row each goes to, once.
    for step in "Down|$second" "End|$last" "Home|$first"; do
        says "$(sed 's/[][\.*^$]/\\&/g' <<<"${step#*|}")" "${step%%|*}"
        row_once "${step#*|}"
    done
    # Page Down: one row further on, once; at 300 % the view holds less than the list, and
    # that row is not the last.
    says "." Next
    row=$(since | sed 's/\.$//')
    [ "$(wc -l <<<"$row")" -eq 1 ] || fail "at $zoom: Page Down said more than one row: $row"
    [ "$row" != "$first" ] && [ "$row" != "$second" ] ||
        fail "at $zoom: Page Down said '$row', not a row further on"
    if [ "$zoom" = "300 %" ] && [ "$row" = "$last" ]; then
        fail "at 300 %: Page Down went to the last row"
    fi
    # Back to the first row, where the list opens again.
    says "$first" Home
    row_once "$first"
    xdotool key Escape
    quiet
}

read_list "100 %"
# The same at 300 % (Ctrl+Plus five times), once it holds at 100 %.
if [ "$failures" -eq 0 ]; then
    mark
    xdotool key --delay 300 ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus
    quiet
    read_list "300 %"
fi

# Orca handled every event.
! orca_failed >/dev/null || fail "Orca failed on an event: $(orca_failed)"

kill "$app" 2>/dev/null || true
if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "Orca read the list of keys row by row"
