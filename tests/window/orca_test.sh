#!/usr/bin/env bash
# What Orca, the screen reader of Debian's classrooms, really says of the program: Orca itself
# (Debian's orca) under Xvfb with openbox, in a D-Bus session of its own with the accessibility
# bus, the program in German, the keys through the X server. Orca's debug log
# records every utterance ("SPEECH OUTPUT: '...'"); each step waits for the words it expects,
# with a generous deadline (60 s), then for quiet, and checks that nothing more was said.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${BEWEGUNGEN_IN_SESSION:-}" ]; then
    export BEWEGUNGEN_IN_SESSION=1
    exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'dbus-daemon\|SpiRegistry' >&2)
fi

source "$here/x_session.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 1
# Orca with its settings as installed, kept in the scratch folder.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
log="$work/orca.log"
touch "$log"

LC_ALL=de_DE.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/stderr" &
app=$!
pids+=($app)
window=$(find_window "Simulation von Bewegungen")
[ -n "$window" ] || { echo "FAIL: no window"; exit 1; }
# Orca refuses to start while another Orca of the same user runs (another test's): its turn
# comes when that one has ended.
for _ in $(seq 240); do pgrep -u "$(id -u)" -x orca >/dev/null || break; sleep 0.5; done
# Orca writes its log through a buffer, unless the log is a terminal: a terminal it gets, from
# script(1), which copies it to the file as it comes.
script -qfc "orca --debug-file=/dev/stdout" "$log" >/dev/null 2>&1 &
pids+=($!)

# Everything Orca has said, one utterance a line; its echo of the keys typed left out.
spoken() {
    sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)'{.*/\1/p" "$log"
}
mark() { mark=$(spoken | wc -l); }
since() { spoken | tail -n +$((mark + 1)); }
# heard PATTERN: waits up to 60 s for an utterance since the mark that matches PATTERN.
heard() {
    local end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ]; do
        since | grep -q -- "$1" && return 0
        sleep 0.2
    done
    return 1
}
# quiet: waits until Orca has said nothing new for 2 s (at most 60 s).
quiet() {
    local count=-1 end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ] && [ "$(spoken | wc -l)" != "$count" ]; do
        count=$(spoken | wc -l)
        sleep 2
    done
}
# says WHAT KEYS...: the keys, then WHAT (a pattern) heard, then quiet, to hear whatever else
# comes of them; prints what was said.
says() {
    local what="$1"
    shift
    mark
    xdotool key --delay 200 "$@"
    heard "$what" || fail "after $*: no '$what' from Orca; it said: $(since | tr '\n' '|')"
    quiet
    echo "$* -> $(since | tr '\n' '|')"
}
# once WHAT: since the mark, Orca said exactly one thing, and that is WHAT (a whole line).
once() {
    [ "$(since)" = "$1" ] || fail "expected only '$1', Orca said: $(since | tr '\n' '|')"
}

mark=0
heard "Screen reader on" || { fail "Orca did not start: $(tail -n 5 "$log")"; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
heard "Start push button" || fail "the window's focus not read: $(since | tr '\n' '|')"
quiet

# Tab to the slider: its name with the value and unit, its role, its description.
says "Schubkraftregler, 0 m/s² slider" Tab
# Each move by a key: the new value with its unit, once.
for value in 1 2 3; do
    says "Schubkraftregler, $value m/s²" Up
    once "Schubkraftregler, $value m/s²"
done
says "Schubkraftregler, 2 m/s²" Down
once "Schubkraftregler, 2 m/s²"

# Orca handled every event: no name change it failed on.
grep -a -q "bad content sent to speak\|ERROR: Could not process" "$log" &&
    fail "Orca failed on an event: $(grep -a -m 1 "bad content sent to speak\|ERROR: Could not process" "$log")"

kill "$app" 2>/dev/null || true
if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "Orca said what the lesson needs"
