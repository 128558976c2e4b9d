# Sourced by the tests that play sound: a PulseAudio of the test's own (its files under $work,
# nothing of the machine's own sound touched) with one null sink, "lesson", as the default
# output; parec can record its monitor, lesson.monitor. Started PIDs go to `pids`.
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}" HOME="${HOME:-$work}"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit \
    --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=lesson rate=44100 channels=1" >"$work/pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink lesson || { echo "FAIL: no PulseAudio: $(tail -3 "$work/pulse.log")"; exit 1; }
