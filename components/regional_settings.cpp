#include "regional_settings.h"

#include <optional>

namespace {

// Read once on first use, then only on reload: the separator is asked for on every tick.
std::optional<std::string> &cachedSeparator()
{
    static std::optional<std::string> separator;
    return separator;
}

} // namespace

std::string decimalSeparator()
{
    std::optional<std::string> &separator = cachedSeparator();
    if (!separator)
        separator = usableDecimalSeparator(readDecimalSeparator());
    return *separator;
}

void reloadRegionalSettings()
{
    cachedSeparator() = usableDecimalSeparator(readDecimalSeparator());
}
