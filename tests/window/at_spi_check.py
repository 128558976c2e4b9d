"""What a screen reader reads of the running program, through the real AT-SPI bridge.

Run by at_spi_test.sh inside a D-Bus session with the accessibility bus and the program
already started. Drives the program through AT-SPI itself (actions and values, as a screen
reader user would), checks names, roles, values and which name changes are announced, and
prints the tree it read.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def find_application(name, timeout=15):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    return None


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def describe(accessible, depth=0):
    line = "  " * depth + "%s %r" % (accessible.getRoleName(), accessible.name)
    if accessible.description:
        line += " (%s)" % accessible.description
    try:
        line += " value %g" % accessible.queryValue().currentValue
    except NotImplementedError:
        pass
    if not showing(accessible):
        line += " [hidden]"
    print(line)
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            describe(child, depth + 1)


def one(application, role, name=None, prefix=None):
    for accessible in descendants(application):
        if accessible.getRoleName() != role:
            continue
        if name is not None and accessible.name == name:
            return accessible
        if prefix is not None and accessible.name.startswith(prefix):
            return accessible
    return None


def press(button):
    action = button.queryAction()
    action.doAction(0)
    pump(0.3)


def main():
    application = find_application("bewegungen")
    if application is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    pump(0.5)

    announced = []

    def on_name_change(event):
        try:
            announced.append((event.source.getRoleName(), event.source.name))
        except Exception:  # the source may be gone already
            pass

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")

    print("--- at start")
    describe(application)
    for role, name in [("frame", "Simulation von Bewegungen"), ("push button", "Start"), ("push button", "Exit"),
                       ("slider", "Schubkraftregler"), ("label", "t ="), ("label", "a(t) ="),
                       ("label", "v(t) ="), ("label", "s(t) ="), ("label", "Schubkraftregler"),
                       ("chart", "s(t)"), ("chart", "v(t)"), ("chart", "a(t)"),
                       ("image", "Auto von vorn")]:
        accessible = one(application, role, name)
        check(accessible is not None and showing(accessible), "%s %r showing" % (role, name))
    for name in ["s(t)", "v(t)", "a(t)"]:
        chart = one(application, "chart", name)
        check(chart is not None and "über der Zeit" in chart.description,
              "chart %r has a description" % name)
    check(not any(a.getRoleName() == "filler" and a.name.startswith(("t =", "a(t)", "v(t)", "s(t)"))
                  for a in descendants(application)), "no readout reads as a filler")

    # The slider's number is the acceleration; set through the screen reader, the
    # acceleration readout follows and, between runs, announces its new name.
    slider = one(application, "slider", "Schubkraftregler")
    check(slider.queryValue().currentValue == 0, "slider at 0 m/s²")
    slider.queryValue().currentValue = 3
    pump(0.5)
    check(one(application, "label", "a(t) = 3 m/s²") is not None, "readout a(t) = 3 m/s²")
    check(("label", "a(t) = 3 m/s²") in announced, "the new acceleration is announced: %r" % announced)

    # During a run the readouts change ten times a second, unannounced, yet read right.
    press(one(application, "push button", "Start"))
    announced.clear()
    pump(2.0)
    readouts = [name for role, name in announced if role == "label"]
    check(not readouts, "no readout announced during a run, got %d" % len(readouts))
    time_readout = one(application, "label", prefix="t = ")
    check(time_readout is not None and time_readout.name not in ("t =", "t = 0 s"),
          "time readout shows the run: %r" % (time_readout and time_readout.name))

    # Paused: the buttons are named by their new captions.
    press(one(application, "push button", "Stop"))
    check(one(application, "push button", "weiter") is not None, "button 'weiter'")
    check(one(application, "push button", "Clear") is not None, "button 'Clear'")
    check(one(application, "image", "Auto von vorn") is not None
          and showing(one(application, "image", "Auto von vorn")), "paused car faces the class")
    announced.clear()
    slider.queryValue().currentValue = -2
    pump(0.5)
    check(("label", "a(t) = -2 m/s²") in announced, "announced while paused: %r" % announced)
    print("--- paused")
    describe(application)

    press(one(application, "push button", "Clear"))
    check(one(application, "push button", "Start") is not None, "'Start' again after Clear")
    press(one(application, "push button", "Exit"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
