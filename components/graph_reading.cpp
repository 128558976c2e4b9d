#include "graph_reading.h"

#include <algorithm>

namespace {

/// `a / b` rounded towards minus infinity, for b > 0.
int floorDivide(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

int columnShownAt(int pixel, int left, int percent)
{
    // The pixel's centre, pixel + 1/2 device pixels, lies at (pixel + 1/2) × 100 / percent
    // logical pixels; in 1/percent of a logical pixel relative to the paint box's left edge:
    const int centre = (2 * pixel + 1) * 50 - left * percent;
    // A centre on an edge belongs to the column left of it.
    return floorDivide(centre - 1, percent);
}

int sampleAtColumn(int column, int count)
{
    return std::clamp(column, 1, std::max(count, 1));
}

std::optional<int> sampleAfterKey(Key key, int sample, int count)
{
    switch (key) {
    case Key::Left:
        return std::max(sample - 1, 1);
    case Key::Right:
        return std::min(sample + 1, count);
    case Key::Home:
        return 1;
    case Key::End:
        return count;
    default:
        return std::nullopt;
    }
}
