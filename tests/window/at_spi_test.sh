#!/usr/bin/env bash
# The real program under Xvfb with openbox, in its own D-Bus session with the accessibility
# bus, read and driven through AT-SPI by at_spi_check.py as a screen reader would. The program
# must end by its "Exit" (pressed through AT-SPI) with status 0.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

source "$here/at_spi_session.sh"

# Qt turns its bridge on when a screen reader is running; here no screen reader runs.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/stderr" &
app=$!
# Debian's own Python, which has the AT-SPI bindings.
/usr/bin/python3 "$here/at_spi_check.py" || { kill $app 2>/dev/null; exit 1; }
status=0
timeout 10 tail --pid=$app -f /dev/null || { echo "program did not end"; kill $app; exit 1; }
wait $app || status=$?
echo "exit status $status"
[ "$status" -eq 0 ]
