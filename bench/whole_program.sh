#!/usr/bin/env bash
# The whole program in a real window, under Xvfb with the openbox window manager:
#   - start-up: from launching the program to the first time its window shows painted
#     content on the screen (the tree and car pictures on the button-face background);
#   - CPU: utime + stime of the program (and, apart, of the X server) over a whole run of
#     50 s started by a real click on "Start", the slider moved up three positions first
#     (a = 3 m/s²), as a percentage of one core;
#   - memory: the peak resident set (VmHWM) just before "Exit" is clicked.
#
# Usage: bench/whole_program.sh PROGRAM [RUNS]     (RUNS defaults to 5, about 1 min each)
# RUN_SECONDS=0 in the environment measures the start-up alone (no run, no CPU figure).
# SESSION_BUS=1 gives the program a D-Bus session bus, as a desktop session does. Without
# one (the default), Qt's accessibility bridge tries to start a bus when the first label
# gets its text and waits for that attempt to fail, which delays the start-up.
# Needs Xvfb, openbox, xdotool, xwd (x11-apps) and python3. Prints one line per run and the
# median and range of each figure.
#
# How the first paint is found: a small Xlib client (python3 with ctypes, started and
# connected before the program is launched) looks for the window by its title every
# millisecond; once the window is viewable it reads the window's pixels back from the
# X server (XGetImage) every millisecond until they show the pictures of the street scene
# and mostly the window's background colour. The time of the first such read-back, from
# the launch, is the first paint; the read-back before it bounds it from below. The
# read-backs cost the X server some time, so the figure errs on the slow side.
set -euo pipefail
program="$1"
runs="${2:-5}"
title="Simulation von Bewegungen"
runSeconds=${RUN_SECONDS:-51} # tick 501 is due 50.1 s after the click; 1 s for the last repaint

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
# utime + stime of a process, in clock ticks.
cpuTicks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Microseconds since the epoch, without starting a process.
now() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# The first-paint probe. Prints "ready" once connected, then, when the window has been
# painted: its id, and the times (µs since the epoch) at which it was found viewable, at
# which the first painted read-back ended and at which the read-back before that began.
probe() {
    python3 - "$title" <<'EOF'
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

results="$work/results"
: >"$results"
for run in $(seq "$runs"); do
    coproc PROBE { probe; }
    read -r ready <&"${PROBE[0]}"
    [ "$ready" = ready ] || { echo "the probe did not start"; exit 1; }
    launched=$(now)
    "$program" &
    app=$!
    if ! read -r -t 20 window viewable painted paintedNotBefore <&"${PROBE[0]}"; then
        echo "the window was not painted within 20 s"
        kill $app
        exit 1
    fi
    wait "$PROBE_PID" 2>/dev/null || true
    sleep 1
    startRss=$(awk '/VmRSS/ { print $2 }' "/proc/$app/status")

    programBefore=0 programAfter=0 serverBefore=0 serverAfter=0 elapsed=1 rising=yes
    if [ "$runSeconds" -gt 0 ]; then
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
        sleep "$runSeconds"
        programAfter=$(cpuTicks $app)
        serverAfter=$(cpuTicks $xserver)
        elapsed=$(($(now) - clicked))

        xwd -silent -id "$window" >"$work/after.xwd"
        rising=$(risingCurve "$work/after.xwd")
    fi
    peakRss=$(awk '/VmHWM/ { print $2 }' "/proc/$app/status")

    # "Exit" at 696, 512 (75 × 25).
    xdotool mousemove --window "$window" 733 524 click 1
    timeout 10 tail --pid=$app -f /dev/null || { echo "program did not end"; kill $app; exit 1; }
    status=0
    wait $app || status=$?
    [ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
    [ "$rising" = yes ] || { echo "the velocity graph shows no rising curve: slider not moved?"; exit 1; }

    awk -v launched="$launched" -v viewable="$viewable" -v painted="$painted" \
        -v notBefore="$paintedNotBefore" -v startRss="$startRss" -v peakRss="$peakRss" \
        -v program=$((programAfter - programBefore)) -v server=$((serverAfter - serverBefore)) \
        -v hz="$clockTicks" -v elapsed="$elapsed" -v run="$run" -v results="$results" 'BEGIN {
        firstPaint = (painted - launched) / 1000
        cpu = 100 * program / hz / (elapsed / 1e6)
        xcpu = 100 * server / hz / (elapsed / 1e6)
        printf "run %d: viewable %.1f ms, first paint %.1f ms (not before %.1f ms), " \
            "RSS %.1f MB at start, peak %.1f MB, CPU %.2f %% (X server %.2f %%) over %.1f s\n",
            run, (viewable - launched) / 1000, firstPaint, (notBefore - launched) / 1000,
            startRss / 1024, peakRss / 1024, cpu, xcpu, elapsed / 1e6
        printf "%f %f %f %f\n", firstPaint, peakRss / 1024, cpu, xcpu >> results
    }'
done

python3 - "$results" "$runSeconds" <<'EOF'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1]) if line.strip()]
names = [("first paint", "ms", 150), ("peak RSS", "MB", 40), ("CPU", "% of a core", 1),
         ("X server CPU", "% of a core", None)]
if sys.argv[2] == "0":
    names = names[:2]
for i, (name, unit, goal) in enumerate(names):
    values = [row[i] for row in rows]
    text = f"{name}: median {statistics.median(values):.2f} {unit}, " \
           f"range {min(values):.2f} ... {max(values):.2f} over {len(values)} runs"
    if goal is not None:
        text += f" (goal <= {goal} {unit})"
    print(text)
EOF
