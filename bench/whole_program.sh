#!/usr/bin/env bash
# The whole program in a real window, under Xvfb with the openbox window manager:
#   - start-up: from launching the program to the first screenshot of its window that shows
#     painted content (the tree and car pictures on the button-face background);
#   - CPU: utime + stime of the program (and, apart, of the X server) over a whole run of
#     50 s started by a real click on "Start", the slider moved up three positions first
#     (a = 3 m/s²), as a percentage of one core;
#   - memory: the peak resident set (VmHWM) just before "Exit" is clicked.
#
# Usage: bench/whole_program.sh PROGRAM [RUNS]     (RUNS defaults to 5, about 1 min each)
# Needs Xvfb, openbox, xdotool, xwd (x11-apps) and python3. Prints one line per run and the
# median and range of each figure.
set -euo pipefail
program="$1"
runs="${2:-5}"
title="Simulation von Bewegungen"
runSeconds=${RUN_SECONDS:-51} # tick 501 is due 50.1 s after the click; one more second for the last repaint

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
xserver=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1

clockTicks=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpuTicks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Microseconds since the epoch, without starting a process.
now() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# Decides from an xwd dump of the window whether the program has painted it: most of the
# window in the button-face colour of its background, and the pictures of the street scene
# (tree leaves, the car's dark red) present. Prints "painted" or "blank". With "curves" as
# second argument, prints instead how many pixel rows of the middle graph hold red.
analyse() {
    python3 - "$@" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
size, width, height = header[0], header[4], header[5]
bpp, line, colours = header[11], header[12], header[19]
pixels = data[size + 12 * colours:]
assert bpp == 32, bpp
def rgb(x, y):
    b, g, r = pixels[y * line + 4 * x: y * line + 4 * x + 3]
    return (r, g, b)
if len(sys.argv) > 2:
    # Bild2 lies at 8, 240 (500 x 150) in the client area.
    rows = sum(any(rgb(x, y) == (255, 0, 0) for x in range(8, 508)) for y in range(240, 390))
    print(rows)
    sys.exit()
counts = {}
for y in range(0, height, 2):
    for x in range(0, width, 2):
        c = rgb(x, y)
        counts[c] = counts.get(c, 0) + 1
total = sum(counts.values())
face = max(counts.values()) / total
leaves = counts.get((24, 138, 36), 0) + counts.get((0, 88, 24), 0)
car = counts.get((128, 0, 0), 0) + counts.get((176, 240, 255), 0)
print("painted" if face > 0.5 and leaves > 0 and car > 0 else "blank")
EOF
}

results="$work/results"
: >"$results"
for run in $(seq "$runs"); do
    shots="$work/shots"
    rm -rf "$shots"
    mkdir "$shots"

    # Start-up: poll for the viewable window, then dump it until it shows painted content.
    launched=$(now)
    "$program" &
    app=$!
    window=""
    for _ in $(seq 2000); do
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
    done
    [ -n "$window" ] || { echo "no window titled '$title'"; kill $app; exit 1; }
    viewable=$(now)
    painted=""
    previous=$viewable
    for shot in $(seq 200); do
        before=$(now)
        xwd -silent -id "$window" >"$shots/$shot.xwd" 2>/dev/null || continue
        after=$(now)
        # The leaves of the trees (RGB 24, 138, 36; BGR in the dump) are a cheap first test.
        if LC_ALL=C grep -qaF "$(printf '\x24\x8a\x18')" "$shots/$shot.xwd" &&
            [ "$(analyse "$shots/$shot.xwd")" = painted ]; then
            painted=$after
            paintedNotBefore=$previous
            break
        fi
        previous=$before
    done
    [ -n "$painted" ] || { echo "the window was never painted"; kill $app; exit 1; }
    sleep 1
    startRss=$(awk '/VmRSS/ { print $2 }' "/proc/$app/status")

    # Three clicks in the slider's channel above the thumb, one page each: a = 3 m/s².
    xdotool mousemove --window "$window" 657 400
    for _ in 1 2 3; do
        xdotool click 1
        sleep 0.2
    done
    sleep 0.5

    programBefore=$(cpuTicks $app)
    serverBefore=$(cpuTicks $xserver)
    clicked=$(now)
    xdotool mousemove --window "$window" 733 380 click 1
    sleep $runSeconds
    programAfter=$(cpuTicks $app)
    serverAfter=$(cpuTicks $xserver)
    elapsed=$(($(now) - clicked))

    xwd -silent -id "$window" >"$work/after.xwd"
    curveRows=$(analyse "$work/after.xwd" curves)
    peakRss=$(awk '/VmHWM/ { print $2 }' "/proc/$app/status")

    # "Exit" at 696, 512 (75 × 25).
    xdotool mousemove --window "$window" 733 524 click 1
    timeout 10 tail --pid=$app -f /dev/null || { echo "program did not end"; kill $app; exit 1; }
    status=0
    wait $app || status=$?
    [ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
    [ "$curveRows" -gt 20 ] ||
        { echo "the velocity graph shows no rising curve ($curveRows rows): slider not moved?"; exit 1; }

    awk -v launched="$launched" -v viewable="$viewable" -v painted="$painted" \
        -v notBefore="$paintedNotBefore" -v startRss="$startRss" -v peakRss="$peakRss" \
        -v program=$((programAfter - programBefore)) -v server=$((serverAfter - serverBefore)) \
        -v hz="$clockTicks" -v elapsed="$elapsed" -v run="$run" -v results="$results" 'BEGIN {
        firstPaint = (painted - launched) / 1000
        cpu = 100 * program / hz / (elapsed / 1e6)
        xcpu = 100 * server / hz / (elapsed / 1e6)
        printf "run %d: viewable %.0f ms, first paint %.0f ms (not before %.0f ms), " \
            "RSS %.1f MB at start, peak %.1f MB, CPU %.2f %% (X server %.2f %%) over %.1f s\n",
            run, (viewable - launched) / 1000, firstPaint, (notBefore - launched) / 1000,
            startRss / 1024, peakRss / 1024, cpu, xcpu, elapsed / 1e6
        printf "%f %f %f %f\n", firstPaint, peakRss / 1024, cpu, xcpu >> results
    }'
done

python3 - "$results" <<'EOF'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1]) if line.strip()]
names = [("first paint", "ms", 150), ("peak RSS", "MB", 40), ("CPU", "% of a core", 1),
         ("X server CPU", "% of a core", None)]
for i, (name, unit, goal) in enumerate(names):
    values = [row[i] for row in rows]
    text = f"{name}: median {statistics.median(values):.2f} {unit}, " \
           f"range {min(values):.2f} ... {max(values):.2f} over {len(values)} runs"
    if goal is not None:
        text += f" (goal <= {goal} {unit})"
    print(text)
EOF
