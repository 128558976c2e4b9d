"""A reader walking the program's whole accessible tree, back to back, while the teacher
switches the zoom: run by at_spi_zoom_walk_test.sh, which presses the keys.

Walks by plain D-Bus calls on the accessibility bus, as a reader does (children, name, role,
states, interfaces, the value and the actions of whatever has them), and keeps walking until
the file named by its argument appears. A call on an object that went away meanwhile may get
a D-Bus error; the program must answer every call and live on.
"""
import os
import sys

from gi.repository import GLib

from at_spi_common import ACCESSIBLE, PROPERTIES, ROOT, Bus


class WalkingBus(Bus):
    """Calls whose D-Bus errors are counted, for a program that must answer every call."""

    def __init__(self):
        super().__init__(timeout_ms=20000)
        self.errors = 0

    def call(self, name, path, interface, method, arguments=None):
        """The reply's values, or None after a D-Bus error; raises if the program is gone."""
        reply = super().call(name, path, interface, method, arguments)
        if not isinstance(reply, GLib.Error):
            return reply
        if any(gone in reply.message for gone in ("ServiceUnknown", "NoReply", "Timeout", "timed out")):
            raise RuntimeError("%s.%s on %s: %s" % (interface, method, path, reply.message))
        self.errors += 1
        return None


def walk(bus, name, path, seen):
    """Everything a reader asks of one object, then of its children."""
    seen.append(path)
    for method in ("GetRole", "GetState", "GetInterfaces", "GetAttributes", "GetIndexInParent"):
        bus.call(name, path, ACCESSIBLE, method)
    for property_name in ("Name", "Description", "Parent", "ChildCount"):
        bus.call(name, path, PROPERTIES, "Get", GLib.Variant("(ss)", (ACCESSIBLE, property_name)))
    interfaces = bus.call(name, path, ACCESSIBLE, "GetInterfaces")
    interfaces = interfaces[0] if interfaces else []
    bus.call(name, path, ACCESSIBLE, "GetRelationSet")
    bus.call(name, path, ACCESSIBLE, "GetApplication")
    if "org.a11y.atspi.Component" in interfaces:
        extents = bus.call(name, path, "org.a11y.atspi.Component", "GetExtents", GLib.Variant("(u)", (0,)))
        if extents:
            x, y, width, height = extents[0]
            bus.call(name, path, "org.a11y.atspi.Component", "GetAccessibleAtPoint",
                     GLib.Variant("(iiu)", (x + width // 2, y + height // 2, 0)))
    if "org.a11y.atspi.Value" in interfaces:
        bus.call(name, path, PROPERTIES, "GetAll", GLib.Variant("(s)", ("org.a11y.atspi.Value",)))
    if "org.a11y.atspi.Action" in interfaces:
        bus.call(name, path, "org.a11y.atspi.Action", "GetActions")
    for interface in interfaces:
        bus.call(name, path, PROPERTIES, "GetAll", GLib.Variant("(s)", (interface,)))
    if "org.a11y.atspi.Text" in interfaces:
        bus.call(name, path, "org.a11y.atspi.Text", "GetText", GLib.Variant("(ii)", (0, -1)))
    children = bus.call(name, path, ACCESSIBLE, "GetChildren")
    for child_name, child_path in (children[0] if children else []):
        if child_name == name and child_path != path:
            walk(bus, name, child_path, seen)


def main():
    stop_file = sys.argv[1]
    bus = WalkingBus()
    name = bus.program("bewegungen")
    if name is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    # Listening, as a reader does: the program then sends its events as well.
    for event in ("object:", "window:", "focus:"):
        bus.call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                 "RegisterEvent", GLib.Variant("(sass)", (event, [], "")))
    walks = 0
    objects = 0
    previous = []
    try:
        while not os.path.exists(stop_file):
            seen = []
            walk(bus, name, ROOT, seen)
            # Objects of the walk before, gone or not: a reader keeps what it saw.
            for path in previous[::3]:
                bus.call(name, path, PROPERTIES, "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name")))
                bus.call(name, path, ACCESSIBLE, "GetChildren")
            previous = seen
            walks += 1
            objects += len(seen)
    except RuntimeError as error:
        print("FAIL: the program no longer answers after %d walks: %s" % (walks, error))
        return 1
    print("%d walks over %d objects in all, %d calls answered with an error" % (walks, objects, bus.errors))
    if walks < 5:
        print("FAIL: too few walks while the zoom switched")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
