/*
 * Checks the finished readout strings as a whole: prefix, number and unit together. The rows pair
 * each quantity with inputs that reveal its number format, such as 9.996 showing two decimals for
 * velocity while time 0.0 shows a bare 0.
 */
#include "readouts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Readouts, PrefixNumberAndUnit)
{
    struct Case {
        const char *name;
        // Filled while the table is built, so every readout call runs before the loop sets its
        // first trace.
        std::string text;
        const char *expected;
    };
    const Case cases[] = {
        { "time", timeReadout(12.3, ","), "t = 12,3 s" },
        { "time at the start", timeReadout(0.0, "."), "t = 0 s" },
        { "acceleration", accelerationReadout(-3.0, ","), "a(t) = -3 m/s\xC2\xB2" },
        { "acceleration zero", accelerationReadout(0.0, ","), "a(t) = 0 m/s\xC2\xB2" },
        { "acceleration for the slider", accelerationText(10.0, ","), "10 m/s\xC2\xB2" },
        { "velocity", velocityReadout(9.996, ","), "v(t) = 10,00 m/s" },
        { "velocity braked to a tiny negative", velocityReadout(-2.2e-16, ","), "v(t) = 0,00 m/s" },
        { "position below a half", positionReadout(0.175, ","), "s(t) = 0,17 m" },
        { "position with a point", positionReadout(-1255.0, "."), "s(t) = -1255.00 m" },
        { "a separator of several bytes", timeReadout(0.5, "\xD9\xAB"),
            "t = 0\xD9\xAB"
            "5 s" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

} // namespace
