#include "track_bar.h"

#include <algorithm>

namespace trackBarRules {

int bounded(int position)
{
    return std::clamp(position, minimum, maximum);
}

std::optional<int> keyTarget(Key key, int position)
{
    switch (key) {
    case Key::Up:
    case Key::Left:
    case Key::PageUp:
        return bounded(position - 1);
    case Key::Down:
    case Key::Right:
    case Key::PageDown:
        return bounded(position + 1);
    case Key::Home:
        return minimum;
    case Key::End:
        return maximum;
    default:
        return std::nullopt;
    }
}

bool isNavigationKey(Key key)
{
    return keyTarget(key, 0).has_value();
}

} // namespace trackBarRules
