#!/usr/bin/env bash
# reader_clients_test.sh CASE PROGRAM [SECONDS]: a case of reader_clients_check.py (walk, text
# or storm) against the real program under Xvfb with openbox, in a D-Bus session of its own
# with the accessibility bus. During the storm, keys switch the zoom (Ctrl+Plus up to 300 %,
# Ctrl+0) and open and close the list of keys (F1, Escape) at random intervals. The program
# must live through the case, end by "Exit" with status 0 and write no sanitizer report.
set -euo pipefail
case="$1"
program="$2"
seconds="${3:-60}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

source "$here/at_spi_session.sh"
fail() { echo "FAIL: $*"; [ -s "$work/stderr" ] && head -n 60 "$work/stderr"; exit 1; }

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/stderr" &
app=$!
pids+=($app)
window=$(find_window "Simulation von Bewegungen")
[ -n "$window" ] || fail "no window"
xdotool windowactivate --sync "$window" 2>/dev/null || true
export WINDOW="$window" STORM_DONE="$work/storm-done" KEYS_DONE="$work/keys-done"

if [ "$case" = storm ]; then
    # The keys, until the storm's calls are done; then the list closed and 100 % again.
    (
        RANDOM="${SEED:-31}"
        percent=0
        while [ ! -e "$STORM_DONE" ]; do
            sleep "0.$((RANDOM % 9 + 1))"
            case $((RANDOM % 8)) in
            0) key=F1 ;;
            1) key=Escape ;;
            2 | 3) if [ "$percent" -gt 0 ]; then key=ctrl+0 percent=0; else key=ctrl+plus percent=1; fi ;;
            *) if [ "$percent" -lt 5 ]; then key=ctrl+plus percent=$((percent + 1)); else key=ctrl+0 percent=0; fi ;;
            esac
            xdotool key --window "$window" "$key" 2>/dev/null || true
        done
        sleep 0.5
        # The list of keys closed by its own Escape, wherever the keys are.
        for _ in 1 2 3 4 5; do
            help=$(xdotool search --onlyvisible --name '^Hilfe: Tasten$' 2>/dev/null | head -n 1) || true
            [ -n "$help" ] || break
            xdotool windowactivate --sync "$help" key Escape 2>/dev/null || true
            sleep 0.5
        done
        xdotool windowactivate --sync "$window" 2>/dev/null || true
        xdotool key --window "$window" Escape ctrl+0 2>/dev/null || true
        sleep 1
        touch "$KEYS_DONE"
    ) &
    pids+=($!)
fi

status=0
/usr/bin/python3 "$here/reader_clients_check.py" "$case" "$seconds" || status=$?
touch "$STORM_DONE"
kill -0 "$app" 2>/dev/null || fail "the program ended during the case"
[ "$status" -eq 0 ] || fail "the $case case"
# "Exit", through the X server, at 100 %.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" Escape ctrl+0
sleep 0.5
xdotool mousemove --window "$window" 733 524 click 1
timeout 20 tail --pid=$app -f /dev/null || fail "the program did not end"
wait $app || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
! grep -q 'Sanitizer\|runtime error' "$work/stderr" || fail "a sanitizer report"
echo "the $case case holds; the program ended with status 0"
