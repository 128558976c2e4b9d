"""What screen-reader clients nobody in the project wrote do to the program, as three cases.

  walk SECONDS   a run at a = 2 m/s² started from the keyboard; the client walks the whole tree
                 (child count, each child, its role and name) once a second, as readers,
                 braille drivers and test tools do, while the scenery passes the window's edge
                 and the scroll bars come and go.
  text           after "Stop", a click in v(t) pins the graph cursor; the client asks the box's
                 text for ranges far past its end and for selections it does not have: each is
                 answered at once, the range as the text's whole length; Escape and Tab work.
  storm SECONDS  a run goes on while the zoom switches and the list of keys opens and closes
                 (keys played by reader_clients_test.sh); the client calls random methods with
                 random arguments (past every end, infinite, not a number) on random objects;
                 every call is answered, the program lives, its buttons' captions agree with
                 each other, and at the end a Tab round goes through the controls.

Run by reader_clients_test.sh in an X session with the accessibility bus, with the program
started; the window's id in WINDOW. Exit status 0 if the case holds.
"""
import math
import os
import random
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from at_spi_common import ACCESSIBLE, PROPERTIES, Bus, descendants, find_application, one, pump, showing

WINDOW = os.environ["WINDOW"]
# A call not answered within this time blocks the program (a bound for a loaded machine: the
# program answers such calls in milliseconds).
ANSWER_MS = 15000


def key(*keys):
    for name in keys:
        subprocess.run(["xdotool", "key", "--window", WINDOW, name], check=False)
        time.sleep(0.3)


def run_at_two():
    # Tab to the slider, two steps up, back to "Start", Space.
    key("Tab", "Up", "Up", "shift+Tab", "space")


def walk_once(application):
    for accessible in descendants(application):
        accessible.getRoleName()
        accessible.name


def case_walk(seconds):
    application = find_application("bewegungen", 60)
    if application is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    run_at_two()
    walks = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            walk_once(application)
            walks += 1
        except Exception:  # an object that went away between two calls: the next walk
            pass
        time.sleep(1)
    # The walks reached the scroll bars as they came and went, and the run went on.
    reached = walks >= seconds // 4
    print("%d tree walks in %d s of the run" % (walks, seconds))
    if not reached:
        print("FAIL: too few walks answered")
    return 0 if reached else 1


def case_text():
    application = find_application("bewegungen", 60)
    if application is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    run_at_two()
    time.sleep(3)
    key("Tab", "Tab", "space")  # "Stop"
    time.sleep(1)
    subprocess.run(["xdotool", "mousemove", "--window", WINDOW, "28", "300", "click", "1"], check=False)
    box = None
    end = time.monotonic() + 30
    while box is None and time.monotonic() < end:
        pump(0.5)
        box = one(application, "label", "Werte am Cursor")
    if box is None:
        print("FAIL: no \"Werte am Cursor\" after pinning the cursor")
        return 1
    bus = Bus(ANSWER_MS)
    name = bus.program("bewegungen")
    text = bus.call(name, box.path, "org.a11y.atspi.Text", "GetText", GLib.Variant("(ii)", (0, -1)))[0]
    failures = []
    cases = [
        # (method, arguments, what the answer must be)
        ("GetRangeExtents", (0, 2**31 - 1, 0), "the same as the whole text's"),
        ("GetRangeExtents", (-2**31, 2**31 - 1, 1), "the same as the whole text's"),
        ("GetText", (0, 2**31 - 1), text),
        ("GetText", (5, 2**31 - 1), text[5:]),
        ("GetText", (2**31 - 1, 2**31 - 1), ""),
        ("GetCharacterExtents", (2**31 - 1, 0), None),
        ("GetTextAtOffset", (2**31 - 1, 0), None),
        ("GetSelection", (2**31 - 1,), "an error"),
        ("RemoveSelection", (7,), "an error"),
        ("SetSelection", (3, 0, 2**31 - 1), "an error"),
    ]
    whole = {kind: bus.call(name, box.path, "org.a11y.atspi.Text", "GetRangeExtents",
                            GLib.Variant("(iiu)", (0, len(text), kind))) for kind in (0, 1)}
    signatures = {"GetRangeExtents": "(iiu)", "GetText": "(ii)", "GetCharacterExtents": "(iu)",
                  "GetTextAtOffset": "(iu)", "GetSelection": "(i)", "RemoveSelection": "(i)",
                  "SetSelection": "(iii)"}
    for method, arguments, expected in cases:
        started = time.monotonic()
        reply = bus.call(name, box.path, "org.a11y.atspi.Text", method,
                         GLib.Variant(signatures[method], arguments))
        took = time.monotonic() - started
        answer = reply.message if isinstance(reply, GLib.Error) else reply
        print("%s%r -> %r (%.2f s)" % (method, arguments, answer, took))
        if isinstance(reply, GLib.Error) and expected != "an error":
            failures.append("%s%r: %s" % (method, arguments, reply.message))
        elif expected == "an error" and not isinstance(reply, GLib.Error):
            failures.append("%s%r answered %r, not an error" % (method, arguments, reply))
        elif expected == "the same as the whole text's" and reply != whole[arguments[2]]:
            failures.append("%s%r: %r, the whole text's %r" % (method, arguments, reply, whole[arguments[2]]))
        elif isinstance(expected, str) and expected not in ("an error", "the same as the whole text's") \
                and reply[0] != expected:
            failures.append("%s%r: %r, expected %r" % (method, arguments, reply[0], expected))
    # The program still takes the keyboard: Escape gives the cursor up, Tab moves the focus.
    key("Escape")
    pump(1)
    gone = one(application, "label", "Werte am Cursor")
    if gone is not None and showing(gone):
        failures.append("Escape did not dismiss the cursor")
    before = focused(application)
    key("Tab")
    pump(1)
    after = focused(application)
    if after is None or after == before:
        failures.append("Tab did not move the focus: %r, then %r" % (before, after))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


def focused(application):
    for accessible in descendants(application):
        if accessible.getState().contains(pyatspi.STATE_FOCUSED):
            return (accessible.getRoleName(), accessible.name)
    return None


# What the storm calls: each interface's methods with a maker of random arguments.
def integer():
    return random.choice([-2**31, -1, 0, 1, 2, 3, 7, 21, 100, 2**31 - 1, random.randint(-40, 40)])


def real():
    return random.choice([math.inf, -math.inf, math.nan, 1e300, -1e9, -11.0, 10.5, 0.0,
                          random.uniform(-12, 12)])


def coordinate_type():
    return random.choice([0, 1, 2, 7, 2**32 - 1])


def point():
    return random.choice([0, 100, 400, 2000, -5, 2**31 - 1, random.randint(0, 900)])


STORM_CALLS = {
    ACCESSIBLE: [
        ("GetChildAtIndex", lambda: ("(i)", (integer(),))),
        ("GetChildren", None), ("GetIndexInParent", None), ("GetRelationSet", None),
        ("GetRole", None), ("GetRoleName", None), ("GetState", None), ("GetAttributes", None),
        ("GetApplication", None), ("GetLocalizedRoleName", None),
    ],
    "org.a11y.atspi.Component": [
        ("Contains", lambda: ("(iiu)", (point(), point(), coordinate_type()))),
        ("GetAccessibleAtPoint", lambda: ("(iiu)", (point(), point(), coordinate_type()))),
        ("GetExtents", lambda: ("(u)", (coordinate_type(),))),
        ("GetPosition", lambda: ("(u)", (coordinate_type(),))),
        ("GetSize", None), ("GetLayer", None), ("GetMDIZOrder", None), ("GrabFocus", None),
        ("GetAlpha", None),
        ("SetExtents", lambda: ("(iiiiu)", (point(), point(), integer(), integer(), coordinate_type()))),
        ("SetPosition", lambda: ("(iiu)", (point(), point(), coordinate_type()))),
        ("SetSize", lambda: ("(ii)", (integer(), integer()))),
    ],
    "org.a11y.atspi.Action": [
        ("GetActions", None),
        ("GetName", lambda: ("(i)", (integer(),))),
        ("GetDescription", lambda: ("(i)", (integer(),))),
        ("GetKeyBinding", lambda: ("(i)", (integer(),))),
        ("DoAction", lambda: ("(i)", (random.choice([0, 0, 0, 1, -1, 2**31 - 1]),))),
    ],
    "org.a11y.atspi.Value": [
        ("SetCurrentValue", lambda: ("(d)", (real(),))),
    ],
    "org.a11y.atspi.Text": [
        ("GetText", lambda: ("(ii)", (integer(), integer()))),
        ("GetTextAtOffset", lambda: ("(iu)", (integer(), random.choice([0, 1, 2, 3, 4, 5, 6, 99])))),
        ("GetTextBeforeOffset", lambda: ("(iu)", (integer(), random.choice([0, 2, 4, 99])))),
        ("GetTextAfterOffset", lambda: ("(iu)", (integer(), random.choice([0, 2, 4, 99])))),
        ("GetStringAtOffset", lambda: ("(iu)", (integer(), random.choice([0, 1, 2, 3, 99])))),
        ("GetCharacterAtOffset", lambda: ("(i)", (integer(),))),
        ("GetCharacterExtents", lambda: ("(iu)", (integer(), coordinate_type()))),
        ("GetRangeExtents", lambda: ("(iiu)", (integer(), integer(), coordinate_type()))),
        ("GetOffsetAtPoint", lambda: ("(iiu)", (point(), point(), coordinate_type()))),
        ("GetAttributes", lambda: ("(i)", (integer(),))),
        ("GetAttributeRun", lambda: ("(ib)", (integer(), random.choice([True, False])))),
        ("GetAttributeValue", lambda: ("(is)", (integer(), "weight"))),
        ("GetDefaultAttributes", None), ("GetNSelections", None),
        ("GetSelection", lambda: ("(i)", (integer(),))),
        ("AddSelection", lambda: ("(ii)", (integer(), integer()))),
        ("SetSelection", lambda: ("(iii)", (integer(), integer(), integer()))),
        ("RemoveSelection", lambda: ("(i)", (integer(),))),
        ("SetCaretOffset", lambda: ("(i)", (integer(),))),
        ("GetBoundedRanges", lambda: ("(iiiiuuu)", (point(), point(), integer(), integer(),
                                                    coordinate_type(), 0, 0))),
    ],
    PROPERTIES: [
        ("Get", lambda: ("(ss)", random.choice([(ACCESSIBLE, "Name"), (ACCESSIBLE, "Description"),
                                                (ACCESSIBLE, "ChildCount"), (ACCESSIBLE, "Parent"),
                                                ("org.a11y.atspi.Value", "CurrentValue"),
                                                ("org.a11y.atspi.Action", "NActions"),
                                                ("org.a11y.atspi.Text", "CharacterCount"),
                                                ("org.a11y.atspi.Text", "CaretOffset")]))),
        ("GetAll", lambda: ("(s)", (random.choice([ACCESSIBLE, "org.a11y.atspi.Value", ""]),))),
        ("Set", lambda: ("(ssv)", ("org.a11y.atspi.Value", "CurrentValue", GLib.Variant("d", real())))),
    ],
}


def interfaces_of(bus, name, path, cache):
    if path not in cache:
        reply = bus.call(name, path, "org.freedesktop.DBus.Introspectable", "Introspect")
        cache[path] = [] if isinstance(reply, GLib.Error) else [
            interface for interface in STORM_CALLS if 'interface name="%s"' % interface in reply[0]]
    return cache[path]


def named(bus, name, path):
    reply = bus.call(name, path, PROPERTIES, "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name")))
    return "" if isinstance(reply, GLib.Error) else reply[0]


# The run buttons as each state of the run has them: "Start"/"weiter", "Stop"/"Clear" and
# whether the second shows (cleared, running, paused, resumed).
RUN_STATES = {("Start", "Stop", False), ("Start", "Stop", True), ("weiter", "Clear", True),
              ("weiter", "Stop", True)}


def captions_agree(application):
    """The run buttons' captions, as the reader has them, are those of one state of the run,
    and one picture of the car shows."""
    buttons = [(button.name, showing(button)) for button in descendants(application)
               if button.getRoleName() == "push button"]
    start = [(name, shown) for name, shown in buttons if name in ("Start", "weiter")]
    stop = [(name, shown) for name, shown in buttons if name in ("Stop", "Clear")]
    if len(set(start)) != 1 or len(set(stop)) != 1 or ("Exit", True) not in buttons:
        return "buttons %r" % buttons
    if not start[0][1] or (start[0][0], stop[0][0], stop[0][1]) not in RUN_STATES:
        return "buttons %r" % buttons
    cars = {image.name for image in descendants(application)
            if image.getRoleName() == "image" and image.name.startswith("Auto") and showing(image)}
    if len(cars) != 1:
        return "cars shown %r" % cars
    return None


def case_storm(seconds):
    random.seed(int(os.environ.get("SEED", "31")))
    application = find_application("bewegungen", 60)
    if application is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    bus = Bus(ANSWER_MS)
    name = bus.program("bewegungen")
    run_at_two()
    failures = []
    calls = answered = 0
    interfaces = {}
    paths = []
    end = time.monotonic() + seconds
    refreshed = 0
    while time.monotonic() < end and not failures:
        if time.monotonic() - refreshed > 2 or not paths:
            paths = list(bus.tree(name))
            refreshed = time.monotonic()
        path = random.choice(paths)
        available = interfaces_of(bus, name, path, interfaces)
        if not available:
            continue
        interface = random.choice(available)
        method, make = random.choice(STORM_CALLS[interface])
        if method == "DoAction" and named(bus, name, path) == "Exit":
            continue  # the lesson's end, by choice
        signature, values = make() if make else (None, None)
        arguments = GLib.Variant(signature, values) if signature else None
        started = time.monotonic()
        reply = bus.call(name, path, interface, method, arguments)
        calls += 1
        if isinstance(reply, GLib.Error) and ("Timeout" in reply.message or "timed out" in reply.message
                                             or "NoReply" in reply.message or "disconnected" in reply.message
                                             or "not provided by any" in reply.message):
            failures.append("%s.%s%r on %s: no answer after %.1f s (%s)"
                            % (interface, method, values, path, time.monotonic() - started, reply.message))
        else:
            answered += 1
        # A reader's pace, a few hundred calls a second, leaves the machine to the run.
        time.sleep(0.003)
        # Now and then a run is started again, so that one goes on most of the time.
        if calls % 400 == 0:
            start = one(application, "push button", "Start") or one(application, "push button", "weiter")
            if start is not None and showing(start):
                try:
                    start.queryAction().doAction(0)
                except Exception:
                    pass
    print("%d calls, %d answered, in %d s" % (calls, answered, seconds))
    if failures:
        for failure in failures:
            print("FAIL:", failure)
        return 1
    # The keys are played until the storm ends: the list of keys is closed, the zoom back at
    # 100 % (reader_clients_test.sh), before the captions and a Tab round are checked.
    open(os.environ["STORM_DONE"], "w").close()
    while not os.path.exists(os.environ["KEYS_DONE"]):
        time.sleep(0.2)
    pump(1)
    disagreement = captions_agree(application)
    if disagreement:
        failures.append("the captions disagree: %s" % disagreement)
    # A Tab round: the same controls come round again, the slider and "Exit" among them.
    subprocess.run(["xdotool", "windowactivate", "--sync", WINDOW], check=False)
    round_ = []
    for _ in range(12):
        key("Tab")
        pump(0.3)
        round_.append(focused(application))
    print("Tab round: %r" % round_)
    cycle = next((length for length in range(2, 7) if round_[:length] == round_[length:2 * length]), None)
    if cycle is None or not any(f and f[0] == "slider" for f in round_) or ("push button", "Exit") not in round_:
        failures.append("no Tab round through the controls: %r" % round_)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    case = sys.argv[1]
    if case == "walk":
        sys.exit(case_walk(int(sys.argv[2])))
    if case == "text":
        sys.exit(case_text())
    if case == "storm":
        sys.exit(case_storm(int(sys.argv[2])))
    print(__doc__)
    sys.exit(2)
