/*
 * Passes a separator through only if its bytes have the form of exactly one UTF-8 character.
 */
#include "regional_settings.h"

namespace {

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::string usableDecimalSeparator(std::string_view reading)
{
    if (reading.empty())
        return ".";
    const auto lead = static_cast<unsigned char>(reading[0]);
    // The lead byte gives the expected length: C2 A0 gives 2 and passes, while "ab" gives 1
    // against a size of 2 and becomes the full stop.
    const std::size_t length = lead < 0x80 ? 1
        : lead < 0xC2                      ? 0 // a continuation byte or an overlong lead
        : lead < 0xE0                      ? 2
        : lead < 0xF0                      ? 3
        : lead < 0xF5                      ? 4
                                           : 0;
    if (length == 0 || reading.size() != length)
        return ".";
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuationByte(static_cast<unsigned char>(reading[i])))
            return ".";
    }
    return std::string(reading);
}
