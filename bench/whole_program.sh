#!/usr/bin/env bash
# The whole program in a real window, under Xvfb with the openbox window manager, next to
# its floor: qt_floor --children --real-shift (bench/floor/), which does each tick's
# visible work of the program (three graphs redrawn from their whole history, three
# readouts, six pictures moving as fast as the scenery at a = 3 m/s²) with the thinnest
# Qt Widgets program of the same structure, one child widget per picture, readout and
# graph. The two take turns, one pair after the other on the same X server, the order
# swapped from pair to pair, and every figure is given pair by pair as program / floor:
#   - start-up: from launching to the first time the window shows painted content on the
#     screen (the tree and car pictures on the button-face background);
#   - CPU: the time on the CPU of all threads of the process (and, apart, of the X server)
#     over a whole run of 51 s started by a real click on "Start", the slider moved up
#     three positions first (a = 3 m/s²; the floor ignores those clicks), as a percentage
#     of one core; with it the context switches of the process per tick;
#   - memory: the peak resident set (VmHWM) just before "Exit" is clicked.
#
# Usage: bench/whole_program.sh PROGRAM [PAIRS]     (PAIRS defaults to 5, about 2 min each)
#   FLOOR="path args"  the floor's command line; default: qt_floor --children --real-shift
#                      from the build tree of PROGRAM (BUILD/bench/qt_floor next to
#                      BUILD/window/bewegungen); FLOOR=none runs the program alone.
#   RUN_SECONDS=0      measures the start-up alone (no run, no CPU figure).
#   SESSION_BUS=1      gives the programs a D-Bus session bus, as a desktop session does.
#                      Without one (the default), Qt's accessibility bridge tries to start
#                      a bus when the first label gets its text and waits for that attempt
#                      to fail, which delays the start-up.
#   WRAP="command"     put before the program and the floor, e.g. "valgrind --tool=callgrind";
#                      the figures are then of the process the wrapper starts (its child,
#                      if it has one, else itself).
#   ATTACH="command"   started at the click on "Start" and interrupted (SIGINT) at the end
#                      of the run, with %PID% replaced by the process id and %OUT% by
#                      ATTACH_OUT/PAIR_program or ATTACH_OUT/PAIR_floor (ATTACH_OUT defaults
#                      to the current directory), e.g. "perf stat -p %PID% -o %OUT%.stat" or
#                      "strace -c -f -p %PID% -o %OUT%.strace". With a tracer attached the
#                      CPU figures measure the tracing too.
# Needs Xvfb, openbox, xdotool, xwd (x11-apps) and python3. Prints one line per run, then
# per figure the pairs and the median and range of program, floor and ratio.
#
# How the first paint is found: a small Xlib client (python3 with ctypes, started and
# connected before the program is launched) looks for the window by its title every
# millisecond; once the window is viewable it reads the window's pixels back from the
# X server (XGetImage) every millisecond until they show the pictures of the street scene
# and mostly the window's background colour. The time of the first such read-back, from
# the launch, is the first paint; the read-back before it bounds it from below. The
# read-backs cost the X server some time, so the figure errs on the slow side. The floor's
# pictures have the colours the probe looks for.
set -euo pipefail
program="$1"
pairs="${2:-5}"
runSeconds=${RUN_SECONDS:-51} # tick 501 is due 50.1 s after the click; 1 s for the last repaint
if [ -z "${FLOOR:-}" ]; then
    FLOOR="$(cd "$(dirname "$program")/.." && pwd)/bench/qt_floor --children --real-shift"
fi
floor=()
[ "$FLOOR" = none ] || read -r -a floor <<<"$FLOOR"
[ "${#floor[@]}" -eq 0 ] || [ -x "${floor[0]}" ] || { echo "no floor program at ${floor[0]}"; exit 1; }
read -r -a wrap <<<"${WRAP:-}"
attachOut=${ATTACH_OUT:-$PWD}

# The X session of the real-window tests: Xvfb with openbox, $work, and pids stopped at the end.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/window/x_session.sh"
xserver=${pids[0]}
if [ "${SESSION_BUS:-0}" = 1 ]; then
    # A D-Bus session bus, as every desktop session has one.
    dbus-daemon --session --fork --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/bus.pid"
    pids+=($(cat "$work/bus.pid"))
    export DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
else
    unset DBUS_SESSION_BUS_ADDRESS
fi
sleep 1

clockTicks=$(getconf CLK_TCK)
# utime + stime of a process, all its threads, in clock ticks.
cpuTicks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Voluntary + involuntary context switches summed over the live threads of a process.
contextSwitches() {
    cat /proc/$1/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n }'
}
# Microseconds since the epoch, without starting a process.
now() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# The first-paint probe for the window titled $1. Prints "ready" once connected, then,
# when the window has been painted: its id, and the times (µs since the epoch) at which it
# was found viewable, at which the first painted read-back ended and at which the
# read-back before that began.
probe() {
    python3 - "$1" <<'EOF'
import ctypes, ctypes.util, sys, time

title = sys.argv[1].encode()
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
Window = ctypes.c_ulong

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]

class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p), ("root", Window),
                ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]

x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = Window
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                         ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
x.XFree.argtypes = [ctypes.c_void_p]
x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                    ctypes.POINTER(Window)]
x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
# Windows come and go while we look at them: ignore the errors that causes.
ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore = ErrorHandler(lambda display, event: 0)
x.XSetErrorHandler(ignore)

display = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(display)
screenWidth = x.XDisplayWidth(display, 0)
screenHeight = x.XDisplayHeight(display, 0)

def find(window):
    name = ctypes.c_char_p()
    if x.XFetchName(display, window, ctypes.byref(name)) and name.value is not None:
        found = name.value == title
        x.XFree(name)
        if found:
            return window
    parent, rootReturn = Window(), Window()
    children = ctypes.POINTER(Window)()
    count = ctypes.c_uint()
    if not x.XQueryTree(display, window, ctypes.byref(rootReturn), ctypes.byref(parent),
                        ctypes.byref(children), ctypes.byref(count)):
        return None
    try:
        for i in range(count.value):
            hit = find(children[i])
            if hit:
                return hit
    finally:
        if children:
            x.XFree(children)
    return None

def pixels(window, left, top, right, bottom):
    """The pixels of a rectangle of the window (B, G, R, pad each), clipped to the screen:
    the window stands at outer left -4, so its left edge may lie off the screen."""
    rx, ry, child = ctypes.c_int(), ctypes.c_int(), Window()
    x.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(rx), ctypes.byref(ry),
                            ctypes.byref(child))
    left, top = max(left, -rx.value), max(top, -ry.value)
    right, bottom = min(right, screenWidth - rx.value), min(bottom, screenHeight - ry.value)
    if right <= left or bottom <= top:
        return b"", 0
    image = x.XGetImage(display, window, left, top, right - left, bottom - top, 0xFFFFFFFF,
                        2)  # ZPixmap
    if not image:
        return b"", 0
    try:
        im = image.contents
        if im.bits_per_pixel != 32:
            sys.exit("needs a 32-bit visual")
        return ctypes.string_at(im.data, im.bytes_per_line * im.height), im.width * im.height
    finally:
        x.XDestroyImage(image)

face = bytes((239, 239, 239))  # the button-face colour of the window's background

def painted(window, right, bottom):
    """Whether the rectangle up to right, bottom shows mostly the background, the leaves of
    the trees and the windscreen of the car seen from the front."""
    data, count = pixels(window, 0, 0, right, bottom)
    leaves = data.count(bytes((36, 138, 24)))  # the middle green of the tree crowns
    car = data.count(bytes((240, 216, 64)))
    return count > 0 and data.count(face) > count // 2 and leaves > 50 and car > 10

print("ready", flush=True)
window = None
while window is None:
    window = find(root)
    if window is None:
        time.sleep(0.001)
attributes = XWindowAttributes()
while True:
    x.XGetWindowAttributes(display, window, ctypes.byref(attributes))
    if attributes.map_state == 2:  # IsViewable
        break
    time.sleep(0.001)
viewable = time.time()
previous = viewable
# The window is painted in one piece, so a small part of it, holding the first two trees
# and the car, shows the moment; the whole window is checked once afterwards.
while True:
    before = time.time()
    if painted(window, 340, 85):
        after = time.time()
        break
    previous = before
    time.sleep(0.001)
x.XGetWindowAttributes(display, window, ctypes.byref(attributes))
if not painted(window, attributes.width, attributes.height):
    sys.exit("the window is painted only in part")
print(window, round(viewable * 1e6), round(after * 1e6), round(previous * 1e6), flush=True)
EOF
}

# Whether the middle graph (Bild2 at 8, 240, 500 × 150 in the client area) holds red on
# more than 20 rows, that is a rising velocity curve, in an xwd dump of the window.
risingCurve() {
    python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
size, bpp, line, colours = header[0], header[11], header[12], header[19]
pixels = data[size + 12 * colours:]
red = bytes((0, 0, 255))  # B, G, R
rows = sum(red in pixels[y * line + 4 * 8:y * line + 4 * 508] for y in range(240, 390))
print("yes" if bpp == 32 and rows > 20 else "no")
EOF
}

# Nanoseconds on the CPU of every live thread of a process into the associative array
# named $2 (thread id -> ns).
cpuSnapshot() {
    local -n into=$2
    local f ns rest tid
    into=()
    for f in /proc/$1/task/*/schedstat; do
        tid=${f%/schedstat}
        tid=${tid##*/}
        if read -r ns rest <"$f" 2>/dev/null; then into[$tid]=$ns; fi
    done
}
# The ns on the CPU between two snapshots (threads started in between count from 0), or
# nothing when a thread of the first one has ended (its last share is then unknown).
cpuBetween() {
    local -n a=$1 b=$2
    local tid total=0
    for tid in "${!a[@]}"; do [ -n "${b[$tid]:-}" ] || return 0; done
    for tid in "${!b[@]}"; do total=$((total + b[$tid] - ${a[$tid]:-0})); done
    echo "$total"
}

results="$work/results"
: >"$results"
declare -A before after
# measure KIND PAIR COMMAND...: one run of the program (KIND program) or the floor.
measure() {
    local kind=$1 pair=$2
    shift 2
    local title="Simulation von Bewegungen"
    [ "$kind" = program ] || title="Floor Qt"
    coproc PROBE { probe "$title"; }
    read -r ready <&"${PROBE[0]}"
    [ "$ready" = ready ] || { echo "the probe did not start"; exit 1; }
    local launched app window viewable painted paintedNotBefore
    launched=$(now)
    "$@" 2>"$work/stderr" &
    app=$!
    if ! read -r -t 20 window viewable painted paintedNotBefore <&"${PROBE[0]}"; then
        echo "$kind: the window was not painted within 20 s"
        kill $app
        exit 1
    fi
    wait "$PROBE_PID" 2>/dev/null || true
    sleep 1
    local startRss
    startRss=$(awk '/VmRSS/ { print $2 }' "/proc/$app/status")
    # A wrapper such as strace is the process started and the program its child; valgrind
    # becomes the program.
    local target=$app
    if [ ${#wrap[@]} -gt 0 ]; then
        target=$(pgrep -P $app | head -1 || true)
        target=${target:-$app}
    fi

    local programTicks=0 serverTicks=0 elapsed=1 rising=yes ns="" switches=0 clicked
    if [ "$runSeconds" -gt 0 ]; then
        # Three clicks in the slider's channel above the thumb, one page each: a = 3 m/s².
        xdotool mousemove --window "$window" 657 400
        for _ in 1 2 3; do
            xdotool click 1
            sleep 0.2
        done
        sleep 0.5

        local programBefore serverBefore switchesBefore
        switchesBefore=$(contextSwitches $target)
        cpuSnapshot $target before
        programBefore=$(cpuTicks $target)
        serverBefore=$(cpuTicks $xserver)
        local attached=""
        if [ -n "${ATTACH:-}" ]; then
            local command=${ATTACH//%PID%/$target}
            command=${command//%OUT%/$attachOut/${pair}_$kind}
            bash -c "exec $command" &
            attached=$!
            sleep 0.5
        fi
        clicked=$(now)
        xdotool mousemove --window "$window" 733 380 click 1
        sleep "$runSeconds"
        if [ -n "$attached" ]; then
            kill -INT "$attached" 2>/dev/null || true
            wait "$attached" 2>/dev/null || true
        fi
        programTicks=$(($(cpuTicks $target) - programBefore))
        serverTicks=$(($(cpuTicks $xserver) - serverBefore))
        cpuSnapshot $target after
        elapsed=$(($(now) - clicked))
        switches=$(($(contextSwitches $target) - switchesBefore))
        ns=$(cpuBetween before after)

        if [ "$kind" = program ]; then
            xwd -silent -id "$window" >"$work/after.xwd"
            rising=$(risingCurve "$work/after.xwd")
        fi
    fi
    local peakRss
    peakRss=$(awk '/VmHWM/ { print $2 }' "/proc/$target/status")

    # "Exit" at 696, 512 (75 × 25), in the program and in the floor.
    xdotool mousemove --window "$window" 733 524 click 1
    timeout 10 tail --pid=$app -f /dev/null || { echo "$kind did not end"; kill $app; exit 1; }
    local status=0
    wait $app || status=$?
    [ "$status" -eq 0 ] || { echo "$kind: exit status $status"; cat "$work/stderr"; exit 1; }
    [ "$rising" = yes ] || { echo "the velocity graph shows no rising curve: slider not moved?"; exit 1; }
    if [ "$kind" = floor ] && [ "$runSeconds" -gt 0 ] && ! grep -q ' 501 ticks' "$work/stderr"; then
        echo "the floor did not run its 501 ticks:"
        cat "$work/stderr"
        exit 1
    fi

    awk -v kind="$kind" -v pair="$pair" -v launched="$launched" -v viewable="$viewable" \
        -v painted="$painted" -v notBefore="$paintedNotBefore" -v startRss="$startRss" \
        -v peakRss="$peakRss" -v ticks="$programTicks" -v ns="$ns" -v server="$serverTicks" \
        -v switches="$switches" -v hz="$clockTicks" -v elapsed="$elapsed" \
        -v results="$results" 'BEGIN {
        firstPaint = (painted - launched) / 1000
        seconds = elapsed / 1e6
        cpu = (ns != "" ? ns / 1e9 : ticks / hz) * 100 / seconds
        xcpu = 100 * server / hz / seconds
        printf "pair %d, %s: viewable %.1f ms, first paint %.1f ms (not before %.1f ms), " \
            "RSS %.1f MB at start, peak %.1f MB, CPU %.3f %% (X server %.2f %%) over %.1f s, " \
            "%.1f context switches per tick\n",
            pair, kind, (viewable - launched) / 1000, firstPaint, (notBefore - launched) / 1000,
            startRss / 1024, peakRss / 1024, cpu, xcpu, seconds, switches / 501
        printf "%d %s %f %f %f %f %f\n", pair, kind, firstPaint, peakRss / 1024, cpu, xcpu,
            switches / 501 >> results
    }'
}

for pair in $(seq "$pairs"); do
    if [ ${#floor[@]} -eq 0 ]; then
        measure program "$pair" "${wrap[@]}" "$program"
    elif [ $((pair % 2)) -eq 1 ]; then
        measure program "$pair" "${wrap[@]}" "$program"
        measure floor "$pair" "${wrap[@]}" "${floor[@]}"
    else
        measure floor "$pair" "${wrap[@]}" "${floor[@]}"
        measure program "$pair" "${wrap[@]}" "$program"
    fi
done

python3 - "$results" "$runSeconds" <<'EOF'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    if line.strip():
        pair, kind, *values = line.split()
        runs.setdefault(kind, {})[int(pair)] = list(map(float, values))
names = [("first paint", "ms", "<= 150 ms, <= 1.1 x floor"), ("peak RSS", "MB", "<= 40 MB"),
         ("CPU of the run", "% of a core", "<= 1 %, <= 1.1 x floor"),
         ("X server CPU", "% of a core", None), ("context switches per tick", "", None)]
if sys.argv[2] == "0":
    names = names[:2]
program, floor = runs.get("program", {}), runs.get("floor", {})

def spread(values, digits):
    return (f"median {statistics.median(values):.{digits}f}, "
            f"range {min(values):.{digits}f} ... {max(values):.{digits}f}")

for i, (name, unit, goal) in enumerate(names):
    digits = 3 if name.startswith("CPU") else 2
    print(f"{name} ({unit or 'count'})" + (f", goal {goal}" if goal else "") + ":")
    if floor:
        both = sorted(set(program) & set(floor))
        for p in both:
            a, b = program[p][i], floor[p][i]
            print(f"  pair {p}: program {a:.{digits}f}, floor {b:.{digits}f}, ratio {a / b:.2f}")
        print(f"  program: {spread([program[p][i] for p in both], digits)}")
        print(f"  floor:   {spread([floor[p][i] for p in both], digits)}")
        print(f"  ratio:   {spread([program[p][i] / floor[p][i] for p in both], 2)}"
              f" over {len(both)} pairs")
    else:
        print(f"  program: {spread([v[i] for v in program.values()], digits)}"
              f" over {len(program)} runs")
EOF
