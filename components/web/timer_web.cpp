// The timer over the browser's setTimeout, armed against a fixed grid of due times.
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

class Timer : public NativeComponent {
public:
    Timer() { timers().push_back(this); }
    ~Timer() override
    {
        stop();
        std::erase(timers(), this);
    }

    void restart()
    {
        stop();
        if (!enabled || interval == 0 || manualTime || held)
            return;
        m_start = web_now();
        m_nextPeriod = 1;
        schedule();
    }

    void stop()
    {
        if (m_shot != 0)
            web_clear_timeout(m_shot);
        m_shot = 0;
    }

    void fired()
    {
        m_shot = 0;
        if (!enabled || interval == 0 || manualTime || held)
            return;
        const double elapsed = web_now() - m_start;
        m_nextPeriod = nextTimerPeriod(m_nextPeriod,
            std::chrono::nanoseconds(static_cast<std::int64_t>(elapsed * 1e6)),
            std::chrono::milliseconds(interval));
        // Armed before the handler, so that the handler may stop the timer and have the
        // last word.
        schedule();
        signal();
    }

    void signal()
    {
        if (watch)
            watch(false);
        if (auto *timer = static_cast<TTimer *>(face); timer && timer->OnTimer)
            timer->OnTimer();
        afterEvent();
        if (watch)
            watch(true);
    }

    int interval = 1000;
    bool enabled = true;

private:
    void schedule()
    {
        const double due = m_start + static_cast<double>(m_nextPeriod) * interval;
        // Rounded up to whole milliseconds, so that the tick never comes before its due time;
        // a wake-up that comes early anyway is not counted as the period (nextTimerPeriod).
        const double wait = std::max(std::ceil(due - web_now()), 0.0);
        m_shot = web_set_timeout(wait, this);
    }

    double m_start = 0;
    std::int64_t m_nextPeriod = 1;
    int m_shot = 0;
};

void holdTimers(bool hold)
{
    held = hold;
    for (Timer *timer : timers())
        timer->restart();
}

} // namespace web

namespace web::testing {

void setManualTime(bool on)
{
    manualTime = on;
    for (Timer *timer : timers())
        timer->restart();
}

void tickTimers()
{
    // A copy: a handler may make or delete timers.
    const std::vector<Timer *> all = timers();
    for (Timer *timer : all) {
        if (timer->enabled && timer->interval > 0)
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

TTimer::TTimer(TForm &owner) : TComponent(new web::Timer)
{
    owner.adopt(this);
}

int TTimer::interval() const
{
    return web::native<web::Timer>(*this)->interval;
}

void TTimer::setInterval(int milliseconds)
{
    web::Timer *timer = web::native<web::Timer>(*this);
    milliseconds = std::max(milliseconds, 0);
    if (milliseconds == timer->interval)
        return;
    timer->interval = milliseconds;
    timer->restart();
}

bool TTimer::enabled() const
{
    return web::native<web::Timer>(*this)->enabled;
}

void TTimer::setEnabled(bool enabled)
{
    web::Timer *timer = web::native<web::Timer>(*this);
    if (enabled == timer->enabled)
        return;
    timer->enabled = enabled;
    timer->restart();
}
