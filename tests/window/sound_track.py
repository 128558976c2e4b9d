"""What the graphs' sound does, measured from a recording of the audio output (mono 16-bit
little-endian at 44100 Hz, as parec writes it) and checked against the run's samples.

    sound_track.py RECORDING TABLE EVENTS

TABLE is the run as Ctrl+C copies it (t, s, v, a; decimal comma); EVENTS holds one line
"name seconds" for each key the test pressed, on the test's clock. The recording holds, one
after the other with silence between them: the pinned v(t), the pinned s(t), a graph stopped
by Escape after 1 s, one stopped by F8 again after 1 s, and the live tone of a run whose
slider went from +3 to -5 m/s² after 2 s, stopped by Escape after 4 s more.

The reference for the pitch is the plain rule: 440 Hz × 2^(value / scale), each graph's scale
starting at 100 m, 10 m/s and growing to 1.5 × |value| whenever a value goes beyond it.
"""
import math
import struct
import sys

RATE = 44100


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_samples(path):
    data = open(path, "rb").read()
    return struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])


def bursts(samples, gap_seconds):
    """(first, last) sample of each stretch of sound, parted by silences of gap_seconds."""
    gap = int(gap_seconds * RATE)
    found = []
    start = None
    quiet = 0
    for i, sample in enumerate(samples):
        if abs(sample) > 40:
            if start is None:
                start = i
            quiet = 0
            last = i
        elif start is not None:
            quiet += 1
            if quiet > gap:
                found.append((start, last))
                start = None
    if start is not None:
        found.append((start, last))
    return found


def pitch(samples, first, last):
    """Hz from the rising zero crossings in [first, last), or 0."""
    crossings = []
    for i in range(first + 1, last):
        a, b = samples[i - 1], samples[i]
        if a < 0 <= b:
            crossings.append(i - 1 + (-a) / (b - a))
    if len(crossings) < 3:
        return 0.0
    return (len(crossings) - 1) / (crossings[-1] - crossings[0]) * RATE


def expected_pitch(value, scale):
    return 440 * 2 ** max(-1.0, min(1.0, value / scale))


def scale_after(values, start):
    scale = start
    for value in values:
        if abs(value) > scale:
            scale = 1.5 * abs(value)
    return scale


def read_table(path):
    rows = [line.split("\t") for line in open(path, encoding="utf-8").read().splitlines()[1:]]
    number = lambda text: float(text.replace(",", ".").replace("\u2212", "-"))
    return [[number(cell) for cell in row] for row in rows if len(row) == 4]


def silent_gaps(samples, first, last, seconds):
    """Starts of the silences of at least `seconds` within [first, last]."""
    need = int(seconds * RATE)
    gaps = []
    run = 0
    for i in range(first, last + 1):
        if abs(samples[i]) <= 40:
            run += 1
            if run == need:
                gaps.append(i - need + 1)
        else:
            run = 0
    return gaps


def check_graph(samples, burst, values, scale, mark, name):
    """The burst plays `values` (all of a graph) in about 4 s with a pause before `mark`."""
    first, last = burst
    count = len(values)
    each = max(1, 4 * RATE // count)
    length = last - first + 1
    expected_length = count * each + int(0.15 * RATE)
    if abs(length - expected_length) > 0.03 * RATE:
        fail("%s lasted %.3f s, expected %.3f s" % (name, length / RATE, expected_length / RATE))
    gaps = silent_gaps(samples, first, last, 0.12)
    if len(gaps) != 1:
        fail("%s: %d pauses, expected one at the cursor" % (name, len(gaps)))
    pause_at = (gaps[0] - first) / RATE
    if abs(pause_at - mark * each / RATE) > 0.03:
        fail("%s: the pause at %.3f s, the cursor's value at %.3f s" % (name, pause_at, mark * each / RATE))
    track = []
    window = int(0.05 * RATE)
    for k in range(2, count - 2, max(1, count // 25)):
        if abs(k - mark) < 3:
            continue
        at = first + k * each + (int(0.15 * RATE) if k >= mark else 0)
        heard = pitch(samples, at - window // 2, at + window // 2)
        wanted = expected_pitch(values[k], scale)
        if abs(heard - wanted) > 0.01 * wanted:
            fail("%s: %.1f Hz at value %d, expected %.1f Hz" % (name, heard, k + 1, wanted))
        track.append((k, heard))
    print("%s: %.2f s, pause at %.2f s, pitch %.0f → %.0f Hz over %d windows, each within 1 %%"
          % (name, length / RATE, pause_at, track[0][1], track[-1][1], len(track)))
    return track


def main():
    samples = read_samples(sys.argv[1])
    table = read_table(sys.argv[2])
    events = dict(line.split() for line in open(sys.argv[3]) if line.strip())
    events = {name: float(seconds) for name, seconds in events.items()}
    found = bursts(samples, 0.4)
    if len(found) != 5:
        fail("%d stretches of sound, expected 5: %s"
             % (len(found), [(round(a / RATE, 2), round(b / RATE, 2)) for a, b in found]))
    s = [row[1] for row in table]
    v = [row[2] for row in table]
    mark = int(events["cursor"]) - 1

    v_track = check_graph(samples, found[0], v, scale_after(v, 10), mark, "v(t)")
    steps = [b[1] - a[1] for a, b in zip(v_track, v_track[1:])]
    if min(steps) <= 0:
        fail("v(t) did not rise steadily: %s" % steps)
    s_track = check_graph(samples, found[1], s, scale_after(s, 100), mark, "s(t)")
    # Rising ever faster: the log pitch of a parabola is convex, its steps grow.
    logs = [math.log2(hz) for _, hz in s_track]
    half = len(logs) // 2
    early = (logs[half] - logs[0]) / half
    late = (logs[-1] - logs[half]) / (len(logs) - 1 - half)
    if not late > 1.5 * early > 0:
        fail("s(t) did not rise ever faster: %.4f then %.4f octaves a step" % (early, late))
    print("s(t) rises ever faster: %.4f, then %.4f octaves a window" % (early, late))

    for index, name in ((2, "escape"), (3, "f8")):
        first, last = found[index]
        heard = (last - first + 1) / RATE
        pressed = events[name + "-stop"] - events[name + "-play"]
        if not -0.1 < heard - pressed < 0.35:
            fail("stopped by %s after %.2f s, the sound lasted %.2f s" % (name, pressed, heard))
        print("stopped by %s after %.2f s of the keys' time: heard %.2f s" % (name, pressed, heard))

    first, last = found[4]
    heard = (last - first + 1) / RATE
    pressed = events["live-escape"] - events["live-start"]
    if not -0.4 < heard - pressed < 0.4:
        fail("the live tone lasted %.2f s, Escape came %.2f s after Start" % (heard, pressed))
    track = []
    for k in range(int(0.3 * 10), int(heard * 10) - 2):
        at = first + int(k * 0.1 * RATE)
        track.append((k / 10, pitch(samples, at, at + int(0.1 * RATE))))
    move = events["live-move"] - events["live-start"]
    top_time, top = max(track, key=lambda entry: entry[1])
    before = [hz for t, hz in track if t < move - 0.3]
    after = [hz for t, hz in track if t > move + 1.5 and hz > 0]
    if not all(b > a for a, b in zip(before, before[1:])):
        fail("the live tone did not rise before the slider moved: %s" % before)
    if not move - 0.3 < top_time < move + 0.8:
        fail("the live tone's highest at %.1f s, the slider moved at %.1f s" % (top_time, move))
    if not after or after[-1] > top - 100:
        fail("the live tone did not fall after the slider moved: %s" % after)
    print("live tone: %.2f s, up to %.0f Hz at %.1f s (slider moved at %.1f s), down to %.0f Hz;"
          " stopped by Escape" % (heard, top, top_time, move, after[-1]))


main()
