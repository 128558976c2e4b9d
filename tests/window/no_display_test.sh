#!/usr/bin/env bash
# Starts the program where no window can be shown: with no display in the environment, and
# with a display that nobody serves. Each time it must print one line on standard error that
# names what is missing and how to run the program (xvfb-run), print nothing else, and end
# with status 1 (not Qt's abort, status 134 with a core dump).
set -uo pipefail
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0

# A display number with no server behind it.
unused=99
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do unused=$((unused + 1)); done

failures=0
check() {
    local what="$1" expected="$2"
    shift 2
    (cd "$work" && env "$@" timeout 20 "$program" >"$work/out" 2>"$work/err")
    local status=$?
    local lines
    lines=$(wc -l <"$work/err")
    echo "$what: status $status, stderr: $(cat "$work/err")"
    if [ "$status" -ne 1 ]; then echo "FAIL ($what): status $status, expected 1"; failures=1; fi
    if [ "$lines" -ne 1 ]; then echo "FAIL ($what): $lines lines on stderr, expected 1"; failures=1; fi
    if [ -s "$work/out" ]; then echo "FAIL ($what): printed on stdout"; failures=1; fi
    grep -q "xvfb-run" "$work/err" || { echo "FAIL ($what): no hint how to run it"; failures=1; }
    grep -q -- "$expected" "$work/err" || { echo "FAIL ($what): '$expected' not named"; failures=1; }
    if grep -qi "reinstall" "$work/err"; then echo "FAIL ($what): Qt's abort message"; failures=1; fi
}

check "no display" "DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
check "display :$unused unserved" "DISPLAY=:$unused" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    DISPLAY=":$unused"
check "X11 platform chosen, no display" "cannot open" -u DISPLAY -u WAYLAND_DISPLAY \
    QT_QPA_PLATFORM=xcb
exit $failures
