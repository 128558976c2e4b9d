#pragma once

// What a test build of the page (bewegungen_test.html: test_hooks_web.cpp and test_hooks.js
// linked in besides the program) reaches of the back end. The page that is shipped has none
// of it in: nothing of the program calls these.
namespace web::testing {

/// On: the timers no longer fire by themselves, only through tickTimers(); off: each starts
/// a fresh period.
void setManualTime(bool on);

/// Fires every enabled timer once, as its period ending would.
void tickTimers();

/// `watcher` hears as every timer's handler begins (false) and once it has ended and its
/// drawing reached the page (true); null hears nothing.
void watchTimers(void (*watcher)(bool end));

} // namespace web::testing
