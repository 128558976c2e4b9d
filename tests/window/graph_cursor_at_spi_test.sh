#!/usr/bin/env bash
# The graph cursor as a screen reader meets it: the real program under Xvfb with openbox,
# in its own D-Bus session with the accessibility bus; the mouse and the keys go through
# the X server (xdotool), what a reader reads and hears comes through the real AT-SPI bridge
# (graph_cursor_at_spi_check.py).
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

source "$here/at_spi_session.sh"

# Qt turns its bridge on when a screen reader is running; here no screen reader runs.
LC_ALL=de_DE.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/stderr" &
app=$!
pids+=($app)
window=$(find_window "Simulation von Bewegungen")
[ -n "$window" ] || { echo "FAIL: no window"; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
# Debian's own Python, which has the AT-SPI bindings.
/usr/bin/python3 "$here/graph_cursor_at_spi_check.py" "$window"
