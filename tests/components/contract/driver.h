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

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace contract {

/// Lets the platform deliver everything queued: posted events, pending repaints.
void settle();
/// Lets the event loop run for `milliseconds` of real time.
void waitMilliseconds(int milliseconds);

/// Lets the event loop run until `done` holds, or for at most `limit` (a bound for slow
/// machines, not a claim about speed); whether it holds.
inline bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        waitMilliseconds(2);
    }
    return true;
}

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
/// Presses the left mouse button at `at` on the control and holds it down.
void pressMouse(TControl &control, Point at);
/// Moves the mouse, the left button held down, to `at` on the control.
void dragMouse(TControl &control, Point at);
/// Lets the left mouse button go at `at` on the control.
void releaseMouse(TControl &control, Point at);
/// Turns the mouse wheel over `at` on the control by one notch: away from the user when
/// `away`, else toward.
void turnWheel(TControl &control, Point at, bool away);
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

/// Makes the user's regional settings those of `locale` ("de_DE.UTF-8", "C"), as a user
/// would set them before starting the program; an empty name puts back those the process
/// had. The platform is not told: `reloadRegionalSettings()` is the program's to call.
void useRegionalSettings(std::string_view locale);

/// One of the program's own pictures by name ("tree", "beacon"), as its file holds it.
Picture programPicture(std::string_view name);

} // namespace contract
