"""What the AT-SPI checks share: finding the program and its objects through pyatspi, letting
events arrive, and plain D-Bus calls on the accessibility bus as readers built on other
libraries send them."""
import time

import pyatspi
from gi.repository import Gio, GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"
PROPERTIES = "org.freedesktop.DBus.Properties"
ROOT = "/org/a11y/atspi/accessible/root"


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def pump_until(done, limit=5.0):
    """Lets AT-SPI events arrive until done() holds or `limit` seconds have passed (a bound
    for a loaded machine, not a claim about speed)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + limit
    while not done() and time.monotonic() < end:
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


def one(application, role, name=None, prefix=None):
    """The first object of the role named `name`, or whose name begins with `prefix`."""
    for accessible in descendants(application):
        if accessible.getRoleName() != role:
            continue
        if name is not None and accessible.name == name:
            return accessible
        if prefix is not None and accessible.name.startswith(prefix):
            return accessible
    return None


class Bus:
    """Plain D-Bus calls on the accessibility bus."""

    def __init__(self, timeout_ms=5000):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        self.connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        self.timeout_ms = timeout_ms

    def call(self, name, path, interface, method, arguments=None):
        """The reply's values, or the D-Bus error as a GLib.Error."""
        try:
            return self.connection.call_sync(name, path, interface, method, arguments, None,
                                             Gio.DBusCallFlags.NONE, self.timeout_ms, None).unpack()
        except GLib.Error as error:
            return error

    def program(self, program_name, timeout=30):
        """The bus name of the application named program_name, from the registry, once it is
        there (None after `timeout` seconds)."""
        end = time.monotonic() + timeout
        while True:
            children = Bus.call(self, "org.a11y.atspi.Registry", ROOT, ACCESSIBLE, "GetChildren")
            for name, path in ([] if isinstance(children, GLib.Error) else children[0]):
                reply = Bus.call(self, name, path, PROPERTIES, "Get", GLib.Variant("(ss)", (ACCESSIBLE, "Name")))
                if not isinstance(reply, GLib.Error) and reply[0] == program_name:
                    return name
            if time.monotonic() >= end:
                return None
            time.sleep(0.2)

    def tree(self, name, path=ROOT):
        """Every object path of the application's tree, depth first."""
        yield path
        reply = Bus.call(self, name, path, ACCESSIBLE, "GetChildren")
        if isinstance(reply, GLib.Error):
            return
        for child_name, child_path in reply[0]:
            if child_name == name:
                yield from self.tree(name, child_path)
