#include "timer_qt.h"
#include "timer.h"
#include "form.h"
#include "form_qt.h"
#include "native_qt.h"

#include <QTimerEvent>

#include <algorithm>

namespace qt {

TTimer::TTimer(QObject *parent) : QObject(parent)
{
    restart();
}

void TTimer::setInterval(int milliseconds)
{
    milliseconds = std::max(milliseconds, 0);
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    restart();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void TTimer::restart()
{
    m_shot.stop();
    if (!m_enabled || m_interval == 0)
        return;
    m_start = std::chrono::steady_clock::now();
    m_nextPeriod = 1;
    scheduleNextPeriod();
}

void TTimer::scheduleNextPeriod()
{
    using namespace std::chrono;
    const auto due = m_start + m_nextPeriod * milliseconds(m_interval);
    // Rounded up: a precise Qt timer never fires before the time it is given, so the tick
    // never comes before its due time either.
    const auto wait = std::max(ceil<milliseconds>(due - steady_clock::now()), milliseconds(0));
    // Each shot is armed against the fixed grid, so the small lateness of every wake-up does
    // not add up over a run.
    m_shot.start(static_cast<int>(wait.count()), Qt::PreciseTimer, this);
}

void TTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_shot.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_shot.stop();
    // A stale event must not tick a timer that was stopped in the meantime.
    if (!m_enabled || m_interval == 0)
        return;
    using namespace std::chrono;
    m_nextPeriod
        = nextTimerPeriod(m_nextPeriod, steady_clock::now() - m_start, milliseconds(m_interval));
    // Armed before the signal, so that a handler may disable the timer or change its interval
    // and have the last word.
    scheduleNextPeriod();
    emit timer();
}

} // namespace qt

// The face's timer over the one above.

TTimer::TTimer(TForm &owner)
    : TComponent(qt::nativeOf(new qt::TTimer(qt::native<qt::TForm>(owner))))
{
    owner.adopt(this);
    qt::TTimer *timer = qt::native<qt::TTimer>(*this);
    QObject::connect(timer, &qt::TTimer::timer, timer, [this] {
        if (OnTimer)
            OnTimer();
    });
}

int TTimer::interval() const
{
    return qt::native<qt::TTimer>(*this)->interval();
}

void TTimer::setInterval(int milliseconds)
{
    qt::native<qt::TTimer>(*this)->setInterval(milliseconds);
}

bool TTimer::enabled() const
{
    return qt::native<qt::TTimer>(*this)->enabled();
}

void TTimer::setEnabled(bool enabled)
{
    qt::native<qt::TTimer>(*this)->setEnabled(enabled);
}
