#include "timer.h"

#include <algorithm>

std::int64_t nextTimerPeriod(std::int64_t signalledPeriod, std::chrono::nanoseconds elapsed,
    std::chrono::nanoseconds interval)
{
    // The last period whose due time has come, then the one after it.
    const std::int64_t duePeriods = elapsed.count() < 0 ? 0 : elapsed / interval;
    return std::max(signalledPeriod, duePeriods) + 1;
}

void TimerGrid::setInterval(int milliseconds)
{
    milliseconds = std::max(milliseconds, 0);
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    restart();
}

void TimerGrid::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

bool TimerGrid::silent() const
{
    return !m_enabled || m_interval == 0 || m_port.held();
}

void TimerGrid::restart()
{
    m_port.cancel();
    if (silent())
        return;
    m_start = m_port.now();
    m_nextPeriod = 1;
    scheduleNextPeriod();
}

void TimerGrid::scheduleNextPeriod()
{
    using namespace std::chrono;
    const nanoseconds due = m_start + m_nextPeriod * milliseconds(m_interval);
    // Rounded up: the platform never goes off before the time it is given, so the tick never
    // comes before its due time either; a wake-up that comes early anyway is not counted as
    // the period (nextTimerPeriod). Each shot is armed against the fixed grid, so the small
    // lateness of every wake-up does not add up over a run.
    m_port.arm(std::max(ceil<milliseconds>(due - m_port.now()), milliseconds(0)));
}

bool TimerGrid::shotFired()
{
    // A stale shot must not tick a timer that was stopped in the meantime.
    if (silent())
        return false;
    m_nextPeriod = nextTimerPeriod(
        m_nextPeriod, m_port.now() - m_start, std::chrono::milliseconds(m_interval));
    scheduleNextPeriod();
    return true;
}
