# Sourced by the real-window tests: a scratch folder $work, an Xvfb screen of 1024 × 768 on a
# display number nobody else uses, with the openbox window manager, and everything started
# (its PID in the array pids) stopped again when the test ends; and the helpers below.
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
# The window manager is there once it has put its mark on the root window (up to 30 s): a
# window mapped before would go unmanaged, without focus.
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

# find_window TITLE: the id of the visible window titled TITLE, once there (up to 30 s: a busy
# machine may take its time to start a program); empty if none.
find_window() {
    local id=""
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && break
        sleep 0.05
    done
    echo "$id"
}
# outer_size: the size of $window with the frame the window manager reports, as WxH.
outer_size() {
    local WIDTH HEIGHT left right top bottom
    eval "$(xdotool getwindowgeometry --shell "$window")"
    IFS=, read -r left right top bottom <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p' | tr -d ' ')"
    echo "$((WIDTH + ${left:-0} + ${right:-0}))x$((HEIGHT + ${top:-0} + ${bottom:-0}))"
}
# wait_for COMMAND EXPECTED: up to 5 s for the output of COMMAND to become EXPECTED.
wait_for() {
    local got
    for _ in $(seq 50); do
        got=$(eval "$1")
        [ "$got" = "$2" ] && return 0
        sleep 0.1
    done
    echo "$1: '$got', expected '$2'"
    return 1
}
