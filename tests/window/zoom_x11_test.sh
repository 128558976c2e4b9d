#!/usr/bin/env bash
# The projector zoom with a real window manager (Xvfb 1024 × 768, openbox) and real keys:
# zoom, maximise and full screen compose. Back from 300 % the window stands where it stood;
# restored after a maximise at 200 % and Ctrl+0 it has the size of 100 %; leaving full screen
# entered at 125 %, after two zoom steps, it has the size of 200 % (cut to the screen).
set -euo pipefail
program="$1"
title="Simulation von Bewegungen"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
sleep 0.5

"$program" &
app=$!
pids+=($app)
fail() { echo "FAIL: $*"; exit 1; }
states() { xprop -id "$window" _NET_WM_STATE | sed -n 's/.*= //p'; }
# outer_place: where the frame's top left corner stands, as X,Y.
outer_place() {
    local X Y left right top bottom
    eval "$(xdotool getwindowgeometry --shell "$window")"
    IFS=, read -r left right top bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p' | tr -d ' ')"
    echo "$((X - ${left:-0})),$((Y - ${top:-0}))"
}
keys() { xdotool key --delay 150 "$@"; }

window=$(find_window "$title")
[ -n "$window" ] || fail "no window titled '$title'"
wait_for outer_size 808x580 || fail "the window did not open at 808x580"
xdotool windowactivate --sync "$window" 2>/dev/null || true

# The user puts the window somewhere; 300 % fills the screen; Ctrl+0 brings it back there.
xdotool windowmove "$window" 120 90
sleep 0.5
place=$(outer_place)
[ "$place" != 0,0 ] || fail "the window could not be moved"
keys ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus
wait_for outer_size 1024x768 || fail "300 % is not cut to the screen"
keys ctrl+0
wait_for outer_size 808x580 || fail "Ctrl+0 after 300 %"
wait_for outer_place "$place" || fail "back from 300 % the window is not where it was"
echo "100 -> 300 -> 100 %: 808x580 at $place again"

# Maximised at 200 %, Ctrl+0, restored: the size of 100 %.
keys ctrl+plus ctrl+plus ctrl+plus
wait_for outer_size 1024x768 || fail "200 %"
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
wait_for states "_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ" || fail "not maximised"
keys ctrl+0
sleep 0.5
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
wait_for states "" || fail "not restored"
wait_for outer_size 808x580 || fail "restored after Ctrl+0 at a maximised 200 %"
echo "maximise at 200 %, Ctrl+0, restore: $(outer_size)"

# Full screen at 125 %, two zoom steps, full screen off: the size of 200 %.
keys ctrl+plus
wait_for outer_size 1010x725 || fail "125 %"
keys F11
wait_for states _NET_WM_STATE_FULLSCREEN || fail "F11 did not turn full screen on"
keys ctrl+plus ctrl+plus
sleep 0.5
keys F11
wait_for states "" || fail "F11 did not leave full screen"
wait_for outer_size 1024x768 || fail "leaving full screen at 200 %"
keys ctrl+0
wait_for outer_size 808x580 || fail "Ctrl+0 after full screen"
echo "F11 at 125 %, two zoom steps, F11: the size of 200 %, Ctrl+0: $(outer_size)"

# "Exit" lies at 696, 512 (75 × 25) in the client area.
xdotool mousemove --window "$window" 733 524 click 1
timeout 10 tail --pid=$app -f /dev/null || fail "the program did not end"
