#!/usr/bin/env bash
# A reader walking the whole accessible tree back to back (at_spi_zoom_walk.py) while the
# zoom switches by real keys, Ctrl+Plus and Ctrl+0 in random order at random intervals of
# 0.05 to 0.14 s, SWITCHES times (150 unless given; the order from SEED): the program answers throughout, ends by "Exit" with
# status 0, and writes no sanitizer report.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
switches="${SWITCHES:-150}"

source "$here/at_spi_session.sh"
fail() { echo "FAIL: $*"; [ -s "$work/stderr" ] && head -n 60 "$work/stderr"; exit 1; }

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/stderr" &
app=$!
pids+=($app)
window=$(find_window "Simulation von Bewegungen")
[ -n "$window" ] || fail "no window"
xdotool windowactivate --sync "$window" 2>/dev/null || true

/usr/bin/python3 "$here/at_spi_zoom_walk.py" "$work/stop" &
walker=$!
# Each switch changes the zoom: Ctrl+Plus up to 300 %, Ctrl+0 only away from 100 %. One
# xdotool plays them all, so that the pace does not depend on starting a process per key.
RANDOM="${SEED:-22}"
percent=0
for _ in $(seq "$switches"); do
    if [ "$percent" -gt 0 ] && { [ "$percent" -ge 5 ] || [ $((RANDOM % 3)) -eq 0 ]; }; then
        echo "key --window $window ctrl+0"
        percent=0
    else
        echo "key --window $window ctrl+plus"
        percent=$((percent + 1))
    fi
    echo "sleep 0.$((RANDOM % 10 + 5))"
done >"$work/keys"
xdotool "$work/keys" || fail "xdotool could not play the keys"
kill -0 "$app" 2>/dev/null || fail "the program ended during the switches"
echo "keys done after $SECONDS s"
touch "$work/stop"
status=0
wait "$walker" || status=$?
[ "$status" -eq 0 ] || fail "the reader's walk"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "$switches zoom switches"
# "Exit", found by its name, through the X server: back to 100 % first.
xdotool key --window "$window" ctrl+0
sleep 0.5
xdotool mousemove --window "$window" 733 524 click 1
timeout 20 tail --pid=$app -f /dev/null || fail "the program did not end"
wait $app || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
! grep -q 'Sanitizer\|runtime error' "$work/stderr" || fail "a sanitizer report"
echo "the program answered throughout and ended with status 0"
