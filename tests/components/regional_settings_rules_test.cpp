// What the face makes of the platform's reading of the decimal separator.
#include "regional_settings.h"

#include <gtest/gtest.h>

TEST(RegionalSettings, OnlyOneCharacterServesAsTheSeparator)
{
    // A reading is taken whole or replaced by the full stop, not cut down to its first character:
    // ",," gives "." and not ",". The right length isn't enough either: E2 announces three bytes
    // and three are there, but 2C is no continuation byte. C0 AC would decode to the comma, yet
    // only the one-byte form is accepted.
    const struct {
        const char *name;
        std::string_view reading;
        std::string_view separator;
    } rows[] = {
        { "comma", ",", "," },
        { "full stop", ".", "." },
        { "a two-byte character (Arabic decimal separator)", "\xD9\xAB", "\xD9\xAB" },
        { "a three-byte character (narrow no-break space)", "\xE2\x80\xAF", "\xE2\x80\xAF" },
        { "a four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80" },
        { "nothing", "", "." },
        { "two characters", ",,", "." },
        { "a character and a space", ", ", "." },
        { "a lead byte cut short", "\xD9", "." },
        { "a lone continuation byte", "\x80", "." },
        { "a lead byte followed by no continuation", "\xE2\x2C\x2C", "." },
        { "an overlong form of the comma", "\xC0\xAC", "." },
        { "beyond the last code point", "\xF5\x80\x80\x80", "." },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(usableDecimalSeparator(row.reading), row.separator);
    }
}
