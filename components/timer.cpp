#include "timer.h"

#include <algorithm>

std::int64_t nextTimerPeriod(std::int64_t signalledPeriod, std::chrono::nanoseconds elapsed,
    std::chrono::nanoseconds interval)
{
    // The last period whose due time has come, then the one after it.
    const std::int64_t duePeriods = elapsed.count() < 0 ? 0 : elapsed / interval;
    return std::max(signalledPeriod, duePeriods) + 1;
}
