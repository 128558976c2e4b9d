#pragma once

#include "component.h"

#include <chrono>
#include <cstdint>
#include <functional>

class TForm;
class TTimer;

/// The period that follows the one just signalled: the next one whose due time still lies
/// ahead. Periods are counted from 1 and period k is due at k * interval after the timer was
/// started; elapsed is the time since then. Periods whose due time has already passed are
/// skipped rather than signalled in a burst, and a wake-up that comes a little early never
/// signals a period twice. interval must be positive.
std::int64_t nextTimerPeriod(std::int64_t signalledPeriod, std::chrono::nanoseconds elapsed,
    std::chrono::nanoseconds interval);

/// What a timer needs of its platform: a steady clock and one single shot. The timer decides
/// everything else (when to start a period, when a shot is a tick); the platform calls
/// `TTimer::shotFired()` when the shot goes off and runs `OnTimer` the way it runs its events
/// when that says so.
class TimerPort {
public:
    virtual ~TimerPort() = default;
    /// The steady clock, from any fixed origin.
    virtual std::chrono::nanoseconds now() const = 0;
    /// Arms the single shot to go off `wait` from now, never earlier; replaces one armed before.
    virtual void arm(std::chrono::milliseconds wait) = 0;
    /// Disarms the shot, if armed.
    virtual void cancel() = 0;
    /// Whether the platform holds its timers for now (a hidden page); a held timer is silent,
    /// and the platform calls `TTimer::restart()` once it lets go.
    virtual bool held() const { return false; }
};

/// Made by the back end for a new timer on `owner`: the timer's native part, which serves as
/// its port. The port keeps `timer` to call back; the face is still being made at that time.
struct TimerNative {
    NativeComponent *native;
    TimerPort *port;
};
TimerNative makeTimerNative(TTimer &timer, TForm &owner);

/// The rules of a repeating timer over its port: it ticks every `interval()` milliseconds
/// while enabled, on a fixed grid: tick k comes k * interval after the timer was started, never
/// earlier; ticks missed altogether are dropped, not delivered in a burst. New, it is enabled
/// with an interval of 1000 ms and not yet started (`restart()`).
class TimerGrid {
public:
    explicit TimerGrid(TimerPort &port) : m_port(port) { }

    int interval() const { return m_interval; }
    /// Sets the period in milliseconds (negative counts as 0); a change while enabled starts a
    /// new period from now; setting the same value again changes nothing.
    void setInterval(int milliseconds);
    bool enabled() const { return m_enabled; }
    /// Enabling a stopped timer starts a new period from now; enabling a running one keeps
    /// its phase. Disabling disarms the shot at once.
    void setEnabled(bool enabled);

    /// Starts a new grid of periods from now, or disarms the shot when the timer is silent
    /// (disabled, interval 0, or held by its platform).
    void restart();
    /// The shot went off: whether this is a tick, for the port to run the handler. A tick arms
    /// the shot for the next period first, so that the handler may stop the timer or change its
    /// interval and have the last word; a stale shot (the timer silent since) is no tick.
    [[nodiscard]] bool shotFired();

private:
    bool silent() const;
    // Arms the single shot for the period m_nextPeriod.
    void scheduleNextPeriod();

    TimerPort &m_port;
    int m_interval = 1000;
    bool m_enabled = true;
    std::chrono::nanoseconds m_start {};
    std::int64_t m_nextPeriod = 1;
};

/// A repeating timer that runs `OnTimer` every `interval()` milliseconds while enabled, by
/// the rules of `TimerGrid`; new, it runs at 1000 ms. Disabling stops it at once, also from its
/// own handler. An interval of 0 keeps it silent.
class TTimer : public TComponent {
public:
    explicit TTimer(TForm &owner);

    int interval() const { return m_grid.interval(); }
    void setInterval(int milliseconds) { m_grid.setInterval(milliseconds); }
    bool enabled() const { return m_grid.enabled(); }
    void setEnabled(bool enabled) { m_grid.setEnabled(enabled); }

    std::function<void()> OnTimer;

    /// The rules the port reports its shots to.
    TimerGrid &grid() { return m_grid; }

private:
    TTimer(TForm &owner, TimerNative native);

    TimerGrid m_grid;
};
