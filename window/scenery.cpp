#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int sceneryShift(double v)
{
    // nearbyint rounds ties to even under the default rounding mode: 0.5 -> 0, 2.5 -> 2.
    const double shift = std::nearbyint(-v);
    // |v| stays below 500 m/s in a run; the clamp only keeps the arithmetic defined.
    return static_cast<int>(std::clamp(shift, -1e6, 1e6));
}

int wrapLeft(int left, int shift, int width)
{
    // A window can be narrowed to nothing; it still has one column to wrap at.
    const int64_t w = std::max(width, 1);
    // The remainder carries the sign of left + shift.
    const int64_t wrapped = (int64_t { left } + shift) % w;
    return wrapped < 0 ? static_cast<int>(w) : static_cast<int>(wrapped);
}
