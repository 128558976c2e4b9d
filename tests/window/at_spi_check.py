"""What a screen reader reads of the running program, through the real AT-SPI bridge.

Run by at_spi_test.sh inside a D-Bus session with the accessibility bus and the program
already started. Drives the program through AT-SPI itself (actions and values, as a screen
reader user would), checks names, roles, values and which name changes are announced, and
prints the tree it read.
"""
import math
import subprocess
import sys

import pyatspi
from gi.repository import Gio, GLib

from at_spi_common import (ACCESSIBLE, PROPERTIES, Bus, descendants, find_application, one, pump, pump_until,
                           showing)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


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


def press(button):
    action = button.queryAction()
    action.doAction(0)
    pump(0.3)


# Keysyms: the arrow keys, the plus of the keypad, Tab, zero; the keycode of the left Control key.
UP = 0xff52
DOWN = 0xff54
KP_ADD = 0xffab
TAB = 0xff09
ZERO = 0x30
CONTROL = 37

def get_all_on_every_object(bus, name):
    """GetAll on every interface of every object: each answers (a dictionary that agrees
    with Get, or a D-Bus error) and the program lives on."""
    objects = list(bus.tree(name))
    check(len(objects) > 20, "the tree has its objects: %d" % len(objects))
    answered = 0
    for path in objects:
        interfaces = bus.call(name, path, ACCESSIBLE, "GetInterfaces")
        if isinstance(interfaces, GLib.Error):
            check(False, "%s lists its interfaces: %s" % (path, interfaces.message))
            return
        for interface in list(interfaces[0]) + [""]:
            reply = bus.call(name, path, PROPERTIES, "GetAll", GLib.Variant("(s)", (interface,)))
            alive = bus.call(name, path, PROPERTIES, "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name")))
            if isinstance(alive, GLib.Error):
                check(False, "the program answers after GetAll(%r) on %s: %s" % (interface, path, alive.message))
                return
            if isinstance(reply, GLib.Error):
                continue
            answered += 1
            for key, value in reply[0].items():
                single = bus.call(name, path, PROPERTIES, "Get", GLib.Variant("(ss)", (interface or ACCESSIBLE, key)))
                if interface and not isinstance(single, GLib.Error):
                    check(single[0] == value, "GetAll(%r) on %s: %s = %r, Get gives %r"
                          % (interface, path, key, value, single[0]))
    print("GetAll answered %d times on %d objects" % (answered, len(objects)))
    return answered


def calls_without_their_arguments(bus, name, objects):
    """Every method of every object that takes arguments, called without them: each is
    refused with a D-Bus error and the program lives on. Nothing is done, so nothing changes."""
    refused = 0
    for path in objects:
        xml = bus.call(name, path, "org.freedesktop.DBus.Introspectable", "Introspect")
        if isinstance(xml, GLib.Error):
            check(False, "%s introspects: %s" % (path, xml.message))
            return
        for interface in Gio.DBusNodeInfo.new_for_xml(xml[0]).interfaces:
            if not interface.name.startswith("org.a11y.atspi."):
                continue
            for method in interface.methods:
                if not method.in_args:
                    continue
                reply = bus.call(name, path, interface.name, method.name)
                alive = bus.call(name, path, PROPERTIES, "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name")))
                if isinstance(alive, GLib.Error):
                    check(False, "the program answers after %s.%s() on %s: %s"
                          % (interface.name, method.name, path, alive.message))
                    return
                check(isinstance(reply, GLib.Error), "%s.%s() without arguments is refused: %r"
                      % (interface.name, method.name, reply))
                refused += 1
    print("%d calls without their arguments refused" % refused)
    check(refused > 100, "calls without arguments were made: %d" % refused)


def ctrl(keysym):
    """Ctrl with a key, through the X server."""
    pyatspi.Registry.generateKeyboardEvent(CONTROL, None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    pyatspi.Registry.generateKeyboardEvent(CONTROL, None, pyatspi.KEY_RELEASE)
    pump(0.4)


def zoomed_scroll_bars(application):
    """A window made small and scrolled to "Exit", then zoomed to 300 %: the zoomed view's
    scroll bars read from 0 to their length."""
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Simulation von Bewegungen$"],
                            capture_output=True, text=True).stdout.split()
    check(len(window) == 1, "the window on the X server: %r" % window)
    if len(window) != 1:
        return
    subprocess.run(["xdotool", "windowsize", "--sync", window[0], "500", "350"], check=True)
    pump(0.5)
    # Tab from "Start" over the slider to "Exit": the window scrolls to it.
    one(application, "push button", "weiter").queryComponent().grabFocus()
    pump(0.3)
    for _ in range(3):
        pyatspi.Registry.generateKeyboardEvent(TAB, None, pyatspi.KEY_SYM)
        pump(0.3)
    exit_button = one(application, "push button", "Exit")
    check(exit_button.getState().contains(pyatspi.STATE_FOCUSED), "Tab went on to 'Exit'")
    for _ in range(5):  # 125, 150, 200, 250, 300 %
        ctrl(KP_ADD)
    pump(0.5)
    bars = [a for a in descendants(application) if a.getRoleName() == "scroll bar" and showing(a)]
    check(len(bars) == 2, "the zoomed view scrolls both ways: %d scroll bars" % len(bars))
    for bar in bars:
        value = bar.queryValue()
        numbers = (value.minimumValue, value.currentValue, value.maximumValue)
        print("scroll bar %g <= %g <= %g" % numbers)
        check(numbers[0] == 0 and 0 <= numbers[1] <= numbers[2] and numbers[2] > 0,
              "a zoomed scroll bar reads from 0 to its length: %r" % (numbers,))
    ctrl(ZERO)


def properties_calls_it_cannot_take(bus, name, path):
    """Properties calls with arguments their method does not take, or an unknown method: each
    gets a D-Bus error, and the program lives on."""
    for method, arguments in [("Get", GLib.Variant("(s)", (ACCESSIBLE,))), ("Get", None),
                              ("Set", GLib.Variant("(ss)", (ACCESSIBLE, "Name"))),
                              ("GetAll", None), ("GetAll", GLib.Variant("(ss)", (ACCESSIBLE, "Name"))),
                              ("Reset", GLib.Variant("(s)", (ACCESSIBLE,)))]:
        reply = bus.call(name, path, PROPERTIES, method, arguments)
        check(isinstance(reply, GLib.Error) and "ServiceUnknown" not in reply.message
              and "NoReply" not in reply.message,
              "%s%s on %s is refused: %r" % (method, arguments, path, reply))
        alive = bus.call(name, path, PROPERTIES, "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name")))
        if isinstance(alive, GLib.Error):
            check(False, "the program answers after %s%s: %s" % (method, arguments, alive.message))
            return


def hidden_button_does_nothing(application, bus, name, button):
    """The Stop/Clear button, kept from before "Clear" hid it, as a reader keeps what it saw:
    it offers no action, and pressing it all the same is refused and changes nothing."""
    check(not showing(button), "Stop/Clear is hidden after Clear")
    check(button.queryAction().nActions == 0, "a hidden button offers no action: %d" % button.queryAction().nActions)
    reply = bus.call(name, button.path, "org.a11y.atspi.Action", "GetActions")
    check(not isinstance(reply, GLib.Error) and list(reply[0]) == [], "a hidden button lists no action: %r" % (reply,))
    before = [(a.getRoleName(), a.name, showing(a)) for a in descendants(application)]
    for index in (0, 1):
        reply = bus.call(name, button.path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (index,)))
        check(not isinstance(reply, GLib.Error) and reply[0] is False,
              "DoAction(%d) on the hidden button reports failure: %r" % (index, reply))
    # Nor does it take the focus: the keyboard never stops on it.
    reply = bus.call(name, button.path, "org.a11y.atspi.Component", "GrabFocus")
    check(not isinstance(reply, GLib.Error) and reply[0] is False,
          "GrabFocus on the hidden button reports failure: %r" % (reply,))
    pump(0.5)
    check(not button.getState().contains(pyatspi.STATE_FOCUSED), "the hidden button has no focus")
    after = [(a.getRoleName(), a.name, showing(a)) for a in descendants(application)]
    check(after == before, "the hidden button's press changed nothing: %r" % sorted(set(after) ^ set(before)))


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

    # A reader's GetAll must never end the lesson.
    bus = Bus()
    name = bus.program("bewegungen")
    check(name is not None, "the program's bus name from the registry")
    if not get_all_on_every_object(bus, name):
        check(False, "GetAll answered with properties")
    if failures:
        return 1
    slider = one(application, "slider", prefix="Schubkraftregler")
    slider_path = slider.path
    for interface, expected in [("org.a11y.atspi.Value", {"CurrentValue": 0.0, "MinimumValue": -10.0,
                                                          "MaximumValue": 10.0}),
                                (ACCESSIBLE, {"Name": "Schubkraftregler, 0 m/s²"})]:
        reply = bus.call(name, slider_path, PROPERTIES, "GetAll", GLib.Variant("(s)", (interface,)))
        check(not isinstance(reply, GLib.Error)
              and all(reply[0].get(key) == value for key, value in expected.items()),
              "GetAll(%r) on the slider gives %r: %r" % (interface, expected, reply))
    properties_calls_it_cannot_take(bus, name, slider_path)
    calls_without_their_arguments(bus, name, list(bus.tree(name)))
    if failures:
        return 1
    for role, name in [("frame", "Simulation von Bewegungen"), ("push button", "Start"), ("push button", "Exit"),
                       ("slider", "Schubkraftregler, 0 m/s²"), ("label", "t ="), ("label", "a(t) ="),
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
    # The marks beside the slider are not read: its description says what they mark.
    marks = [(a.getRoleName(), a.name) for a in descendants(application) if a.name in ("+", "0 -", "-")]
    check(not marks, "the marks beside the slider are not in the tree: %r" % marks)

    # The slider's number is the acceleration; set through the screen reader, the
    # acceleration readout follows and, between runs, announces its new name. The slider's
    # own name carries the value with its unit and is announced once per change.
    slider = one(application, "slider", "Schubkraftregler, 0 m/s²")
    check(slider.queryValue().currentValue == 0, "slider at 0 m/s²")
    slider.queryValue().currentValue = 3
    pump(0.5)
    check(one(application, "label", "a(t) = 3 m/s²") is not None, "readout a(t) = 3 m/s²")
    check(("label", "a(t) = 3 m/s²") in announced, "the new acceleration is announced: %r" % announced)
    check(slider.name == "Schubkraftregler, 3 m/s²", "slider named with its value: %r" % slider.name)
    check(announced.count(("slider", "Schubkraftregler, 3 m/s²")) == 1,
          "the slider's new value is announced once: %r" % announced)

    # Keys from the keyboard (through the X server), as a blind student moves the slider.
    slider.queryComponent().grabFocus()
    pump_until(lambda: slider.getState().contains(pyatspi.STATE_FOCUSED), 20)
    check(slider.getState().contains(pyatspi.STATE_FOCUSED), "the slider has the focus")
    for keysym, spoken in [(UP, "Schubkraftregler, 4 m/s²"), (UP, "Schubkraftregler, 5 m/s²"),
                           (DOWN, "Schubkraftregler, 4 m/s²")]:
        announced.clear()
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
        # Waits (up to 20 s, for a busy machine) for the announcement, then lets any repeat come.
        pump_until(lambda: any(role == "slider" for role, _ in announced), 20)
        pump(0.5)
        check(slider.name == spoken and slider.queryValue().currentValue == float(spoken.split()[1]),
              "after a key the slider reads %r: %r, %g" % (spoken, slider.name, slider.queryValue().currentValue))
        check([name for role, name in announced if role == "slider"] == [spoken],
              "the key's new value is announced once: %r" % announced)
    # Up to the top end: the value goes no further and nothing more is announced.
    slider.queryValue().currentValue = 10
    pump(0.3)
    announced.clear()
    pyatspi.Registry.generateKeyboardEvent(UP, None, pyatspi.KEY_SYM)
    pump(0.5)
    check(slider.name == "Schubkraftregler, 10 m/s²" and not [n for r, n in announced if r == "slider"],
          "at the top end nothing new is announced: %r" % announced)
    slider.queryValue().currentValue = 3
    pump(0.3)
    # A value set by a reader goes where the keyboard could take the thumb: past either end to
    # that end, a fraction to the nearest step; not a number changes nothing. Through both of
    # AT-SPI's ways: the property, and the Value interface's method.
    program = bus.program("bewegungen")
    for way in ("property", "method"):
        for value, expected in [(math.inf, 10), (-math.inf, -10), (-11.0, -10), (1e12, 10),
                                (math.nan, 10), (2.6, 3), (-0.4, 0), (math.nan, 0)]:
            if way == "property":
                slider.queryValue().currentValue = value
            else:
                bus.call(program, slider_path, "org.a11y.atspi.Value", "SetCurrentValue", GLib.Variant("(d)", (value,)))
            pump(0.2)
            check(slider.queryValue().currentValue == expected,
                  "%s %r gives %g, expected %g" % (way, value, slider.queryValue().currentValue, expected))
    slider.queryValue().currentValue = 3
    pump(0.3)

    # During a run the readouts change ten times a second, unannounced, yet read right.
    press(one(application, "push button", "Start"))
    announced.clear()
    pump(2.0)
    readouts = [name for role, name in announced if role in ("label", "slider")]
    check(not readouts, "no readout nor slider announced during a run, got %d" % len(readouts))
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

    zoomed_scroll_bars(application)

    stop_clear = one(application, "push button", "Clear")
    press(stop_clear)
    check(one(application, "push button", "Start") is not None, "'Start' again after Clear")
    hidden_button_does_nothing(application, bus, bus.program("bewegungen"), stop_clear)
    press(one(application, "push button", "Exit"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
