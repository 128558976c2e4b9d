#!/usr/bin/env bash
# The teacher's keys in the real program under Xvfb with openbox: F1 opens the list of keys
# and Escape closes it; Ctrl+Plus, Ctrl with the wheel and Ctrl+0 zoom the window's outer
# size; after a short run and "Stop" the mouse over a graph brings the blue cursor across
# all three graphs, a click pins it, Right moves it, Escape lets it go; Ctrl+C puts the run
# on the clipboard as a table.
set -euo pipefail
program="$1"
title="Simulation von Bewegungen"

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
sleep 0.5

LC_ALL=de_DE.UTF-8 "$program" &
app=$!
pids+=($app)
window=$(find_window "$title")
[ -n "$window" ] || { echo "no window titled '$title'"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
help_shown() { xdotool search --onlyvisible --name '^Hilfe: Tasten$' 2>/dev/null | head -n 1 || true; }
# The colour (rrggbb) of pixel X, Y of the client area, from an xwd dump of the window.
pixel() {
    xwd -silent -id "$window" >"$work/window.xwd"
    python3 - "$work/window.xwd" "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
size, bpp, line, colours = header[0], header[11], header[12], header[19]
x, y = int(sys.argv[2]), int(sys.argv[3])
at = size + 12 * colours + y * line + 4 * x
b, g, r = data[at], data[at + 1], data[at + 2]
print("%02x%02x%02x" % (r, g, b) if bpp == 32 else "bpp%d" % bpp)
PY
}
# The cursor's line in all three graphs (tops 80, 240, 392) at client column X.
cursor_at() {
    local y
    for y in 100 300 450; do
        [ "$(pixel "$1" "$y")" = 0000ff ] || { echo no; return; }
    done
    echo yes
}

wait_for outer_size 808x580 || fail "the window did not open at 808x580"
timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || true

# F1 and Escape.
xdotool key F1
wait_for '[ -n "$(help_shown)" ] && echo open' open || fail "F1 showed no list of keys"
xdotool key Escape
wait_for '[ -z "$(help_shown)" ] && echo closed' closed || fail "Escape left the list open"
echo "F1 opens the list of keys, Escape closes it"

# Zoom by the keys and by the wheel; 125 % of 808 × 580 is 1010 × 725.
xdotool key ctrl+plus
wait_for outer_size 1010x725 || fail "Ctrl+Plus"
xdotool key ctrl+0
wait_for outer_size 808x580 || fail "Ctrl+0"
xdotool mousemove --window "$window" 400 40
xdotool keydown ctrl click 4 keyup ctrl
wait_for outer_size 1010x725 || fail "Ctrl+wheel"
xdotool key ctrl+0
wait_for outer_size 808x580 || fail "Ctrl+0 after the wheel"
echo "zoom 125 % and back by Ctrl+Plus, Ctrl+wheel and Ctrl+0"
# Back at 100 % the window stands where it opened, its frame at -4, -4, a little beyond the
# screen's edge, where xwd leaves out the columns it cannot see: moved wholly onto the screen.
xdotool windowmove "$window" 40 40
sleep 0.3

# A short run at 3 m/s² (slider by the keys, Start by Space), then "Stop" (696, 408).
xdotool key Tab Up Up Up shift+Tab space
sleep 3
xdotool mousemove --window "$window" 733 420 click 1
sleep 0.3
[ "$(cursor_at 28)" = no ] || fail "a cursor before the mouse came"
# Column 20 of the graphs is client column 28.
xdotool mousemove --window "$window" 28 300
wait_for "cursor_at 28" yes || fail "no cursor under the mouse"
xdotool click 1
xdotool mousemove --window "$window" 600 300
sleep 0.3
[ "$(cursor_at 28)" = yes ] || fail "the click did not pin the cursor"
xdotool key Right
wait_for "cursor_at 29" yes || fail "Right did not move the cursor"
xdotool key Escape
wait_for "cursor_at 29" no || fail "Escape did not take the cursor away"
echo "the cursor follows the mouse, is pinned by a click, moved by Right, let go by Escape"

# Ctrl+C puts the run on the X clipboard as a table, comma as separator (de_DE).
xdotool key ctrl+c
sleep 0.3
table=$(timeout 5 xclip -o -selection clipboard) || fail "nothing on the clipboard"
header=$(printf 't in s\ts in m\tv in m/s\ta in m/s\xc2\xb2')
[ "$(sed -n 1p <<<"$table")" = "$header" ] || fail "table header '$(sed -n 1p <<<"$table")'"
[ "$(sed -n 2p <<<"$table")" = "$(printf '0\t0,00\t0,00\t3')" ] ||
    fail "first row '$(sed -n 2p <<<"$table")'"
[[ "$(sed -n 3p <<<"$table")" == "$(printf '0,1\t')"*"$(printf '\t0,30\t3')" ]] ||
    fail "second row '$(sed -n 3p <<<"$table")'"
echo "Ctrl+C: $(($(wc -l <<<"$table") - 1)) rows on the clipboard"

# "Exit" lies at 696, 512 (75 × 25) in the client area.
xdotool mousemove --window "$window" 733 524 click 1
timeout 10 tail --pid=$app -f /dev/null || fail "the program did not end"
