"""The graph cursor through the real AT-SPI bridge, with the mouse and the keys of the X
server: what a screen reader reads of the box ("Werte am Cursor"), and that a pinned cursor
moved by the keys is announced while a cursor that only follows the mouse is not.

Run by graph_cursor_at_spi_test.sh with the program started and its X window id as the
argument.
"""
import subprocess
import sys

import pyatspi

from at_spi_common import find_application, one, pump, pump_until, showing

failures = []
window = sys.argv[1]


def check(condition, what):
    print("ok:  " if condition else "FAIL:", what)
    if not condition:
        failures.append(what)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)
    pump(0.4)


def pointer_at(x, y):
    """The mouse to (x, y) of the window's client area, through the X server."""
    xdotool("mousemove", "--window", window, str(x), str(y))


def main():
    application = find_application("bewegungen")
    if application is None:
        print("FAIL: the program is not on the accessibility bus")
        return 1
    pump(0.5)

    heard = []

    def on_event(event):
        try:
            if event.source.name == "Werte am Cursor":
                heard.append((event.type, event.source.description))
        except Exception:  # the source may be gone already
            pass

    for kind in ("object:property-change:accessible-description",
                 "object:property-change:accessible-name", "object:text-changed"):
        pyatspi.Registry.registerEventListener(on_event, kind)

    # A short run at 3 m/s², set and started through AT-SPI, then "Stop".
    # The slider is named with its value ("Schubkraftregler, 0 m/s²").
    one(application, "slider", "Schubkraftregler, 0 m/s\u00b2").queryValue().currentValue = 3
    pump(0.3)
    one(application, "push button", "Start").queryAction().doAction(0)
    pump(4.5)
    one(application, "push button", "Stop").queryAction().doAction(0)
    pump(0.5)

    # The velocity graph lies at (8, 240) in the client area: column 20 is client x = 28.
    pointer_at(28, 300)
    pump_until(lambda: one(application, "label", "Werte am Cursor") is not None)
    cursor = one(application, "label", "Werte am Cursor")
    check(cursor is not None and showing(cursor), "the mouse over a graph shows 'Werte am Cursor'")
    if cursor is None:
        return 1
    # Sample 20 as the run's table on the clipboard (Ctrl+C) has it: t, s, v, a.
    xdotool("key", "ctrl+c")
    table = subprocess.run(["xclip", "-o", "-selection", "clipboard"], check=True, timeout=5,
                           capture_output=True, text=True).stdout.split("\n")
    t, s, v, a = table[20].split("\t")
    lines = ["t = %s s" % t, "s(t) = %s m" % s, "v(t) = %s m/s" % v, "a(t) = %s m/s²" % a]
    check(t == "1,9" and a == "3", "row 20 of the table: %r" % table[20])
    check(cursor.description == "; ".join(lines),
          "its description is the box's text: %r" % cursor.description)
    text = cursor.queryText()
    check(text.getText(0, text.characterCount) == "\n".join(lines),
          "its text is the box's lines: %r" % text.getText(0, text.characterCount))

    heard.clear()
    for x in range(29, 40):
        pointer_at(x, 300)
    pump_until(lambda: (cursor.description or "").startswith("t = 3 s;"))
    check(showing(cursor) and cursor.description.startswith("t = 3 s;"),
          "the cursor followed the mouse: %r" % cursor.description)
    check(not heard, "the mouse alone is not announced: %r" % heard)

    xdotool("click", "1")
    pump_until(lambda: any(kind.endswith("accessible-description") for kind, _ in heard))
    check(any(kind.endswith("accessible-description") and description.startswith("t = 3 s;")
              for kind, description in heard), "the click that pins it is announced: %r" % heard)
    heard.clear()
    xdotool("key", "Right")
    pump_until(lambda: any(kind.endswith("accessible-description") for kind, _ in heard))
    check(any(kind.endswith("accessible-description") and description.startswith("t = 3,1 s;")
              for kind, description in heard), "Right is announced with the new values: %r" % heard)
    check(cursor.description.startswith("t = 3,1 s;"), "and read: %r" % cursor.description)
    heard.clear()
    xdotool("key", "Escape")
    check(not showing(cursor), "Escape lets it go")

    one(application, "push button", "Exit").queryAction().doAction(0)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
