// The program's side of a test build of the page: what window.bewegungen (test_hooks.js)
// asks of the back end, exported to it. Linked only into bewegungen_test.html.
#include "test_hooks_web.h"

#include <emscripten/emscripten.h>

extern "C" {

// test_hooks.js: the time a timer's handler begins (end 0) or has ended (end 1).
void web_record_time(int end);

EMSCRIPTEN_KEEPALIVE void web_set_manual_time(int on)
{
    web::testing::setManualTime(on != 0);
}

EMSCRIPTEN_KEEPALIVE void web_tick_timers()
{
    web::testing::tickTimers();
}

EMSCRIPTEN_KEEPALIVE void web_set_record_times(int on)
{
    web::testing::watchTimers(on != 0 ? +[](bool end) { web_record_time(end ? 1 : 0); } : nullptr);
}

} // extern "C"
