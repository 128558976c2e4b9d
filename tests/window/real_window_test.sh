#!/usr/bin/env bash
# Starts the real program under Xvfb with the openbox window manager, finds its window by
# its title, checks the outer size (frame included), lets the window manager maximise and
# restore it and F11 turn full screen on and off, clicks "Exit" and expects status 0.
set -euo pipefail
program="$1"
title="Simulation von Bewegungen"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
sleep 0.5

"$program" &
app=$!
fail() { echo "FAIL: $*"; kill $app 2>/dev/null; exit 1; }
states() { xprop -id "$window" _NET_WM_STATE | sed -n 's/.*= //p'; }

window=$(find_window "$title")
[ -n "$window" ] || fail "no window titled '$title'"
# Outer size = client size + the frame that the window manager reports.
wait_for outer_size 808x580 || fail "outer size $(outer_size), expected 808x580"
echo "outer $(outer_size)"

maximised="_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ"

# The window manager maximises it; two seconds later it still is.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
wait_for states "$maximised" || fail "not maximised"
sleep 2
[ "$(states)" = "$maximised" ] || fail "maximised state lost: $(states)"
size=$(outer_size)
[ "$size" != 808x580 ] || fail "maximised window kept 808x580"
echo "maximised: outer $size"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
wait_for states "" || fail "not restored"
wait_for outer_size 808x580 || fail "restore did not bring back 808x580"

# F11 turns full screen on and off again.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" F11
wait_for states _NET_WM_STATE_FULLSCREEN || fail "F11 did not turn full screen on"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "${WIDTH}x${HEIGHT}" = 1024x768 ] || fail "full screen is ${WIDTH}x${HEIGHT}"
sleep 1
xdotool key --window "$window" F11
wait_for states "" || fail "F11 did not leave full screen"
wait_for outer_size 808x580 || fail "leaving full screen did not bring back 808x580"
echo "full screen on and off by F11"

# "Exit" lies at 696, 512 (75 × 25) in the client area.
xdotool mousemove --window "$window" 733 524 click 1
status=0
timeout 10 tail --pid=$app -f /dev/null || { echo "program did not end"; kill $app; exit 1; }
wait $app || status=$?
echo "exit status $status"
[ "$status" -eq 0 ]
