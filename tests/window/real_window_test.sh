#!/usr/bin/env bash
# Starts the real program under Xvfb with the openbox window manager, finds its window by
# its title, checks the outer size (frame included), clicks "Exit" and expects status 0.
set -euo pipefail
program="$1"
title="Simulation von Bewegungen"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody else uses.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

"$program" &
app=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "no window titled '$title'"; kill $app; exit 1; }

# Outer size = client size + the frame that the window manager reports.
outer=""
for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    if [ -n "$extents" ]; then
        IFS=, read -r left right top bottom <<<"$extents"
        outer="$((WIDTH + left + right))x$((HEIGHT + top + bottom))"
        [ "$outer" = "808x580" ] && break
    fi
    sleep 0.1
done
echo "client ${WIDTH}x${HEIGHT}, frame extents $extents, outer $outer"
[ "$outer" = "808x580" ] || { echo "outer size $outer, expected 808x580"; kill $app; exit 1; }

# "Exit" lies at 696, 512 (75 × 25) in the client area.
xdotool mousemove --window "$window" 733 524 click 1
status=0
timeout 10 tail --pid=$app -f /dev/null || { echo "program did not end"; kill $app; exit 1; }
wait $app || status=$?
echo "exit status $status"
[ "$status" -eq 0 ]
