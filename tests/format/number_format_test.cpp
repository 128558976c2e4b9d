#include "number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

struct FormatCase {
    const char *name;
    double value;
    const char *expected;
};

constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(NumberFormat, GeneralFormatWithComma)
{
    const FormatCase cases[] = {
        { "zero", 0.0, "0" },
        { "negative zero", -0.0, "0" },
        { "one tenth", 0.1, "0,1" },
        { "t with one decimal", 12.3, "12,3" },
        { "t at 50 s", 50.0, "50" },
        { "t after the last step", 50.1, "50,1" },
        { "negative integer a", -3.0, "-3" },
        { "a at the lower end", -10.0, "-10" },
        // 0.30000000000000004 has the 18 digits 300000000000000044: cut at 15 that is 0.3.
        { "sum of three tenths", 0.1 + 0.2, "0,3" },
        { "one third keeps 15 digits", 1.0 / 3.0, "0,333333333333333" },
        { "two thirds raise the 15th digit", 2.0 / 3.0, "0,666666666666667" },
        // ...344.5 is a double; rounding half to even would keep 344.
        { "half at the 16th digit goes up", 123456789012344.5, "123456789012345" },
        { "negative half goes away from zero", -123456789012344.5, "-123456789012345" },
        { "smallest positional magnitude", 0.0001, "0,0001" },
        { "largest 15-digit integer", 999999999999999.0, "999999999999999" },
        // The carry out of the first digit reaches 10^15, beyond positional notation.
        { "carry into 10^15", 999999999999999.9, "1E+15" },
        { "small magnitude", 0.00001, "1E-5" },
        { "negative small magnitude", -2.5e-7, "-2,5E-7" },
        { "large magnitude", 1.5e20, "1,5E+20" },
        { "largest double", std::numeric_limits<double>::max(), "1,79769313486232E+308" },
        { "smallest subnormal", std::numeric_limits<double>::denorm_min(),
            "4,94065645841247E-324" },
        { "not a number", std::nan(""), "NAN" },
        { "infinity", infinity, "INF" },
        { "negative infinity", -infinity, "-INF" },
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatGeneral(c.value, ","), c.expected);
    }
}

TEST(NumberFormat, FixedFormatWithComma)
{
    const FormatCase cases[] = {
        { "zero", 0.0, "0,00" },
        { "negative zero", -0.0, "0,00" },
        { "padded with zeros", 12.3, "12,30" },
        { "negative", -4.5, "-4,50" },
        { "integer", 1255.0, "1255,00" },
        { "carry into a new digit", 9.996, "10,00" },
        // Signs: 0.001 in magnitude or more gets one, even when the digits round to zero.
        { "small negative keeps its sign", -0.003, "-0,00" },
        { "tiny negative drops its sign", -2.2e-16, "0,00" },
        // The double nearest 0.001 lies a little above it.
        { "the double -0.001 is signed", -0.001, "-0,00" },
        { "just below 0.001 is unsigned", -0.000999999, "0,00" },
        { "the double below 0.001 is unsigned", -std::nextafter(0.001, 0.0), "0,00" },
        // Halves as the 18 digits show them go away from zero.
        { "exact half", 0.125, "0,13" },
        { "negative exact half", -0.125, "-0,13" },
        { "exact half above ten", 10.125, "10,13" },
        // No digit is kept below 0.01: the first dropped digit is the first digit of 0.005.
        { "half of the last place", 0.005, "0,01" },
        { "below half of the last place", 0.0049, "0,00" },
        // 0.174999999999999988898 in 18 digits is 0.174999999999999989.
        { "double nearest 0.175", 0.175, "0,17" },
        { "double above 0.175", 0.17500000000000002, "0,18" },
        // 0.015000000000000001180 has the 18 digits 150000000000000012.
        { "double above 0.015", 0.015000000000000001, "0,02" },
        { "double nearest 0.015", 0.015, "0,01" },
        { "double below 0.075", 0.07499999999999998, "0,07" },
        // The double nearest 99.995 is 99.99500000000000045475, in 18 digits
        // 99.9950000000000045: the first dropped digit is 5, so 99.99 goes up and carries.
        { "double nearest 99.995", 99.995, "100,00" },
        // The double nearest 1000.005 is 1000.00499999999999545, below the half; its 18 digits
        // 1000.00500000000000 show the half, and those decide.
        { "below a half that 18 digits show as one", 1000.005, "1000,01" },
        // From 10^13 on only 15 digits are kept (12345678901234.56640625 here), then zeros.
        { "15 digits reach the first decimal", 12345678901234.567, "12345678901234,60" },
        { "large integer", 1e20, "100000000000000000000,00" },
        // 123456789012345683968 in 18 digits: 123456789012345684; 15 of them, raised.
        { "digits beyond the 15th show as zeros", 123456789012345678901.0,
            "123456789012346000000,00" },
        { "negative large", -2.5e16, "-25000000000000000,00" },
        { "smallest subnormal", std::numeric_limits<double>::denorm_min(), "0,00" },
        { "not a number", std::nan(""), "NAN" },
        { "infinity", infinity, "INF" },
        { "negative infinity", -infinity, "-INF" },
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFixed(c.value, ","), c.expected);
    }
}

TEST(NumberFormat, FixedFormatOfTheLargestDouble)
{
    // 1.79769313486231570815e308: 15 digits raised at the 16th, then 294 zeros.
    const std::string text = formatFixed(std::numeric_limits<double>::max(), ",");
    EXPECT_EQ(text, "179769313486232" + std::string(294, '0') + ",00");
}

TEST(NumberFormat, SeparatorIsCopiedAsGiven)
{
    struct SeparatorCase {
        const char *name;
        const char *separator;
        std::string general;
        std::string fixed;
    };
    // U+066B ARABIC DECIMAL SEPARATOR is two bytes in UTF-8.
    const SeparatorCase cases[] = {
        { "full stop", ".", "-12.3", "-12.30" },
        { "arabic decimal separator", "\xd9\xab",
            "-12\xd9\xab"
            "3",
            "-12\xd9\xab"
            "30" },
    };
    for (const SeparatorCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatGeneral(-12.3, c.separator), c.general);
        EXPECT_EQ(formatFixed(-12.3, c.separator), c.fixed);
        EXPECT_EQ(formatGeneral(0.05, c.separator), std::string("0") + c.separator + "05");
        EXPECT_EQ(formatGeneral(2.5e-7, c.separator), std::string("2") + c.separator + "5E-7");
        EXPECT_EQ(formatFixed(0.0, c.separator), std::string("0") + c.separator + "00");
        // Integers have no separator in the general format.
        EXPECT_EQ(formatGeneral(50.0, c.separator), "50");
    }
}

/// Sets the C locale for one test and puts the previous one back.
class ScopedCLocale {
public:
    explicit ScopedCLocale(const char *name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ScopedCLocale(const ScopedCLocale &) = delete;
    ScopedCLocale &operator=(const ScopedCLocale &) = delete;

    bool isActive() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

TEST(NumberFormat, IgnoresTheCLocale)
{
    // The GUI toolkit sets the process locale from the environment; with a German one printf
    // writes a decimal comma, and the readouts must not pick that up.
    ScopedCLocale german("de_DE.UTF-8");
    if (!german.isActive())
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";

    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    // A C library may accept the name yet have no data for it (emscripten's): nothing to
    // ignore then.
    if (std::string(printed) != "1,5")
        GTEST_SKIP() << "the locale de_DE.UTF-8 is accepted but has no decimal comma here";

    EXPECT_EQ(formatGeneral(12.3, "."), "12.3");
    EXPECT_EQ(formatGeneral(-2.5e-7, "."), "-2.5E-7");
    EXPECT_EQ(formatFixed(1255.0, "."), "1255.00");
    EXPECT_EQ(formatFixed(-0.125, "."), "-0.13");
    EXPECT_EQ(formatFixed(1e20, "."), "100000000000000000000.00");
}

} // namespace
