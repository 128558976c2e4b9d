#pragma once

// What the contract suites of the component layer need from a back end beyond the face:
// doing what a user does (clicks, keys, the mouse) and seeing what the screen shows. Each
// back end implements these functions once, with its own test tools, and builds the same
// suites against them; the suites themselves know nothing but the face.
//
// Points are in logical pixels: those of a control relative to its top-left corner, those
// of a form relative to its client area. Everything runs on the user-interface thread.
#include "appearance.h"
#include "form.h"
#include "geometry.h"
#include "keys.h"

#include <string>
#include <string_view>

namespace contract {

/// Lets the platform deliver everything queued: posted events, pending repaints.
void settle();
/// Lets the event loop run for `milliseconds` of real time.
void waitMilliseconds(int milliseconds);

/// Shows the form and waits until it is on the screen and active (has the keyboard).
/// Returns whether it got there.
bool showForm(TForm &form);
/// Whether the form is the active window, the one that has the keyboard.
bool isActive(const TForm &form);
/// How many of the program's top-level windows are on the screen.
int shownWindowCount();

/// A click of the left mouse button at `at` on the control.
void click(TControl &control, Point at);
/// Presses and releases `keys` with the keyboard on the control.
void pressKey(TControl &control, KeyCombination keys);
/// Presses and releases the key that types `character` (' ' Space, '\r' Enter) with the
/// keyboard on the control: the keys that are no business of the program's own.
void typeKey(TControl &control, char character);
/// Presses and releases `keys` in whichever window has the keyboard now.
void pressKeyInActiveWindow(KeyCombination keys);
/// Moves the mouse, no button down, to `at` on the control.
void moveMouse(TControl &control, Point at);
/// Moves the mouse off the control, to a place of its window beside it.
void leave(TControl &control);

/// What the form's window shows at `at` of its client area, as 0xRRGGBB.
uint32_t screenPixel(const TForm &form, Point at);
/// What the form's window shows in `area` of its client area, pixel for pixel.
Picture screenArea(const TForm &form, Rect area);

/// What is on the system's clipboard now: its text (UTF-8), its picture.
std::string clipboardText();
Picture clipboardPicture();

/// One of the program's own pictures by name ("tree", "beacon"), as its file holds it.
Picture programPicture(std::string_view name);

} // namespace contract
