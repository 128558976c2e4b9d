#pragma once

#include <QBasicTimer>
#include <QObject>

#include "timer.h"

#include <chrono>
#include <cstdint>

class QTimerEvent;

namespace qt {

/// A repeating timer that signals timer() every interval() milliseconds while enabled().
///
/// Like the timer component the program was designed with, a new timer is enabled with an
/// interval of 1000 ms; the window sets both before its event loop runs. An interval of 0 keeps
/// the timer silent while enabled.
///
/// The ticks keep to a fixed grid: tick k comes k * interval after the timer was started, never
/// earlier, so a long run does not drift from the wall clock (501 ticks of 100 ms take 50 s).
/// A tick that comes late does not delay the later ones; ticks missed altogether (a handler that
/// ran longer than an interval) are dropped, not delivered in a burst.
///
/// Lives on the thread that created it and signals there, from that thread's event loop.
class TTimer : public QObject {
    Q_OBJECT

public:
    /// An enabled timer with an interval of 1000 ms.
    explicit TTimer(QObject *parent = nullptr);

    /// The period in milliseconds.
    int interval() const { return m_interval; }
    /// Sets the period in milliseconds (negative counts as 0). A change while enabled starts a
    /// new period from now; setting the same value again changes nothing.
    void setInterval(int milliseconds);

    /// Whether the timer runs.
    bool enabled() const { return m_enabled; }
    /// Enabling a stopped timer starts a new period from now; enabling a running one keeps it
    /// running in its phase. Disabling stops it at once: no timer() after this call returns,
    /// also when called from a handler of timer().
    void setEnabled(bool enabled);

signals:
    /// One tick of the timer.
    void timer();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Starts a new grid of periods at the current time, or stops when nothing should run.
    void restart();
    // Arms the single shot for the period m_nextPeriod.
    void scheduleNextPeriod();

    int m_interval = 1000;
    bool m_enabled = true;
    QBasicTimer m_shot;
    std::chrono::steady_clock::time_point m_start;
    std::int64_t m_nextPeriod = 1;
};

} // namespace qt
