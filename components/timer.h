#pragma once

#include "component.h"

#include <chrono>
#include <cstdint>
#include <functional>

class TForm;

/// The period that follows the one just signalled: the next one whose due time still lies
/// ahead. Periods are counted from 1 and period k is due at k * interval after the timer was
/// started; elapsed is the time since then. Periods whose due time has already passed are
/// skipped rather than signalled in a burst, and a wake-up that comes a little early never
/// signals a period twice. interval must be positive.
std::int64_t nextTimerPeriod(std::int64_t signalledPeriod, std::chrono::nanoseconds elapsed,
    std::chrono::nanoseconds interval);

/// A repeating timer that runs `OnTimer` every `interval()` milliseconds while enabled.
/// New, it is enabled with an interval of 1000 ms. The ticks keep to a fixed grid: tick k
/// comes k * interval after the timer was started, never earlier; ticks missed altogether
/// are dropped, not delivered in a burst. Disabling stops it at once, also from its own
/// handler. An interval of 0 keeps it silent.
class TTimer : public TComponent {
public:
    explicit TTimer(TForm &owner);

    int interval() const;
    /// Sets the period in milliseconds (negative counts as 0); a change while enabled
    /// starts a new period from now.
    void setInterval(int milliseconds);
    bool enabled() const;
    /// Enabling a stopped timer starts a new period from now; enabling a running one keeps
    /// its phase.
    void setEnabled(bool enabled);

    std::function<void()> OnTimer;
};
