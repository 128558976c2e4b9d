// The timer's port over the browser's setTimeout and clock.
#include "form.h"
#include "native_web.h"
#include "test_hooks_web.h"
#include "timer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace web {

class Timer;

namespace {

bool manualTime = false;
void (*watch)(bool end) = nullptr;
bool held = false;

std::vector<Timer *> &timers()
{
    static std::vector<Timer *> list;
    return list;
}

} // namespace

class Timer : public NativeComponent, public TimerPort {
public:
    explicit Timer(TTimer &face) : m_face(face) { timers().push_back(this); }
    ~Timer() override
    {
        cancel();
        std::erase(timers(), this);
    }

    std::chrono::nanoseconds now() const override
    {
        // The page's clock in milliseconds, to the nearest nanosecond.
        return std::chrono::nanoseconds(std::llround(web_now() * 1e6));
    }

    void arm(std::chrono::milliseconds wait) override
    {
        cancel();
        m_shot = web_set_timeout(static_cast<double>(wait.count()), this);
    }

    void cancel() override
    {
        if (m_shot != 0)
            web_clear_timeout(m_shot);
        m_shot = 0;
    }

    // The tests' manual time holds the timers too: they tick when told (web_tick_timers).
    bool held() const override { return manualTime || web::held; }

    void fired()
    {
        m_shot = 0;
        if (m_face.grid().shotFired())
            signal();
    }

    void signal()
    {
        if (watch)
            watch(false);
        if (m_face.OnTimer)
            m_face.OnTimer();
        afterEvent();
        if (watch)
            watch(true);
    }

    TTimer &face() const { return m_face; }

private:
    TTimer &m_face;
    int m_shot = 0;
};

void holdTimers(bool hold)
{
    held = hold;
    for (Timer *timer : timers())
        timer->face().grid().restart();
}

} // namespace web

namespace web::testing {

void setManualTime(bool on)
{
    manualTime = on;
    for (Timer *timer : timers())
        timer->face().grid().restart();
}

void tickTimers()
{
    // A copy: a handler may make or delete timers.
    const std::vector<Timer *> all = timers();
    for (Timer *timer : all) {
        if (timer->face().enabled() && timer->face().interval() > 0)
            timer->signal();
    }
}

void watchTimers(void (*watcher)(bool end))
{
    watch = watcher;
}

} // namespace web::testing

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_timeout(void *timer)
{
    const std::vector<web::Timer *> &all = web::timers();
    // A timer gone since its shot was armed has cleared it; this is only a safety net.
    if (std::find(all.begin(), all.end(), timer) != all.end())
        static_cast<web::Timer *>(timer)->fired();
}

} // extern "C"

TimerNative makeTimerNative(TTimer &timer, TForm &)
{
    auto *port = new web::Timer(timer);
    return { port, port };
}
