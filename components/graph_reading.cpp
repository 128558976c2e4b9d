#include "graph_reading.h"

#include <algorithm>
#include <cmath>

int sampleUnderPointer(double x, int count)
{
    const double column = std::floor(x);
    const int last = std::max(count, 1);
    if (!(column >= 1)) // NaN too
        return 1;
    return column >= last ? last : static_cast<int>(column);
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
