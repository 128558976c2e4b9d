# Sourced by the Orca tests after at_spi_session.sh: Orca itself (Debian's orca) with its
# settings as installed, kept in the scratch folder, its debug log recording every utterance
# ("SPEECH OUTPUT: '...'"), and the helpers that wait for what it says. Each step waits for
# the words it expects with a generous deadline (60 s), then for quiet, and can check that
# nothing more was said.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
log="$work/orca.log"
touch "$log"
mark=0

# start_orca: Orca, once no other Orca of this user runs (another test's: Orca refuses to start
# beside one), and until it says it is on.
start_orca() {
    local attempt
    for attempt in 1 2 3 4 5 6; do
        for _ in $(seq 1200); do pgrep -u "$(id -u)" -x orca >/dev/null || break; sleep 0.5; done
        # Orca writes its log through a buffer, unless the log is a terminal: a terminal it
        # gets, from script(1), which copies it to the file as it comes.
        : >"$log"
        script -qfc "orca --debug-file=/dev/stdout" "$log" >/dev/null 2>&1 &
        local orca=$!
        pids+=($orca)
        mark=0
        local end=$((SECONDS + 60))
        while [ $SECONDS -lt $end ] && kill -0 "$orca" 2>/dev/null; do
            since | grep -q "Screen reader on" && return 0
            sleep 0.2
        done
        # Another test's Orca started between the look and this one's start: after it, again.
        grep -q "Another screen reader process is already running" "$log" || break
        sleep $((RANDOM % 5 + 1))
    done
    fail "Orca did not start: $(tail -n 5 "$log")"
    exit 1
}

# Everything Orca has said, one utterance a line (the lines of a longer one joined by spaces;
# script(1) ends each line with a carriage return; flat review's lines end in "'[{");
# its echo of the keys typed ("'space ' {") and its reading of a whole page on load (no "{")
# left out.
spoken() {
    awk -v q="'" '
        {
            sub(/\r$/, "")
            if (!open) {
                at = index($0, " - SPEECH OUTPUT: " q)
                if (!at) next
                text = substr($0, at + 19)
                open = 1
            } else {
                line = $0
                sub(/^ +/, "", line)
                text = text " " line
            }
            if (match(text, q "[[]?[{]")) {
                print substr(text, 1, RSTART - 1)
                open = 0
            } else if (text ~ q " [{]" || text ~ q "$") {
                open = 0
            }
        }' "$log"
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
# silent_for SECONDS WHAT: Orca says nothing for SECONDS while WHAT goes on.
silent_for() {
    mark
    sleep "$1"
    [ -z "$(since)" ] || fail "Orca spoke $2: $(since | tr '\n' '|')"
}
# orca_failed: whether Orca failed on an event (a malformed one): prints the first failure.
orca_failed() {
    grep -a -m 1 "bad content sent to speak\|ERROR: Could not process" "$log"
}
