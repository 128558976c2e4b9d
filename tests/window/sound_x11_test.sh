#!/usr/bin/env bash
# The graphs as sound, from the real program's audio output under Xvfb with openbox: a
# PulseAudio of the test's own plays into a null sink whose monitor parec records. After a
# short run at 3 m/s² and "Stop", F8 plays the pinned v(t), then the pinned s(t); Escape and F8
# again stop a graph at once (Escape leaves the cursor pinned); F9 and a run whose slider goes
# down mid-run give the live tone, stopped by Escape. sound_track.py measures the recording.
set -euo pipefail
program="$1"
title="Simulation von Bewegungen"
here="$(dirname "${BASH_SOURCE[0]}")"

source "$here/x_session.sh"

export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -p "$HOME"
source "$here/pulse_session.sh"
parec --device=lesson.monitor --format=s16le --rate=44100 --channels=1 --latency-msec=20 \
    >"$work/recording.raw" &
pids+=($!)

fail() { echo "FAIL: $*"; [ ! -s "$work/pulse.log" ] || tail -5 "$work/pulse.log"; exit 1; }
now() { date +%s.%N; }
note() { echo "$1 $(now)" >>"$work/events"; }
pixel() {
    xwd -silent -id "$window" >"$work/window.xwd"
    python3 - "$work/window.xwd" "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
size, line, colours = header[0], header[12], header[19]
x, y = int(sys.argv[2]), int(sys.argv[3])
at = size + 12 * colours + y * line + 4 * x
print("%02x%02x%02x" % (data[at + 2], data[at + 1], data[at]))
PY
}
# The cursor's line at client column 28 (sample 20) in the v(t) graph.
pinned() { [ "$(pixel 28 300)" = 0000ff ] && echo yes || echo no; }

LC_ALL=de_DE.UTF-8 "$program" &
app=$!
pids+=($app)
window=$(find_window "$title")
[ -n "$window" ] || fail "no window titled '$title'"
wait_for outer_size 808x580 || fail "the window did not open at 808x580"
xdotool windowmove "$window" 40 40
timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.3

# A run at 3 m/s² (slider by the keys, Start by Space) for about 6 s, then "Stop".
xdotool key Tab Up Up Up shift+Tab space
sleep 6
xdotool mousemove --window "$window" 733 420 click 1
sleep 0.5
xdotool key ctrl+c
sleep 0.3
timeout 5 xclip -o -selection clipboard >"$work/table" || fail "no table on the clipboard"
echo "cursor 20" >"$work/events"

# v(t) pinned at sample 20 (client column 28), played whole.
xdotool mousemove --window "$window" 28 300 click 1
sleep 0.3
[ "$(pinned)" = yes ] || fail "the click did not pin the cursor"
xdotool key F8
sleep 5
# s(t) pinned at the same sample.
xdotool mousemove --window "$window" 28 100 click 1
sleep 0.3
xdotool key F8
sleep 5
# Stopped after a second by Escape, which leaves the cursor pinned; a second Escape unpins it.
note escape-play; xdotool key F8
sleep 1
note escape-stop; xdotool key Escape
sleep 0.5
[ "$(pinned)" = yes ] || fail "Escape with the sound playing let the cursor go"
xdotool key Escape
wait_for pinned no || fail "the second Escape did not let the cursor go"
sleep 1
# Stopped by F8 again.
note f8-play; xdotool key F8
sleep 1
note f8-stop; xdotool key F8
sleep 1.5

# "Clear", the live tone on, a fresh run at 3 m/s²; after 2 s the slider to -5 m/s², after
# 4 s more Escape; the run goes on silent for 2 s, then "Stop".
xdotool mousemove --window "$window" 733 420 click 1
sleep 0.3
xdotool key F9
sleep 0.3
xdotool mousemove --window "$window" 733 380 click 1
note live-start
sleep 2
xdotool key Tab
note live-move; xdotool key Down Down Down Down Down Down Down Down
sleep 4
note live-escape; xdotool key Escape
sleep 2
xdotool mousemove --window "$window" 733 420 click 1
sleep 1

kill "$app"
sleep 0.5
python3 "$here/sound_track.py" "$work/recording.raw" "$work/table" "$work/events"
