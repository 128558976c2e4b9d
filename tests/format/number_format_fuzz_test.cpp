#include "exact_decimal_reference.h"
#include "number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

TEST(FormatReference, ExactExpansionOfKnownDoubles)
{
    struct ExpansionCase {
        const char *name;
        double value;
        std::string digits;
        int scale;
    };
    const ExpansionCase cases[] = {
        { "zero", 0.0, "0", 0 },
        { "binary fraction", -10.125, "10125", 3 },
        { "one tenth", 0.1, "1000000000000000055511151231257827021181583404541015625", 55 },
        { "double nearest 0.175", 0.175, "174999999999999988897769753748434595763683319091796875",
            54 },
        { "1e23 lies below it", 1e23, "99999999999999991611392", 0 },
        { "2^64", 18446744073709551616.0, "18446744073709551616", 0 },
    };
    for (const ExpansionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ExactDecimal exact = exactDecimal(c.value);
        EXPECT_EQ(exact.digits, c.digits);
        EXPECT_EQ(exact.scale, c.scale);
    }

    // 2^-1074 = 4.940656458412465441765687922...e-324, 751 significant digits.
    const ExactDecimal smallest = exactDecimal(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(smallest.scale, 1074);
    EXPECT_EQ(smallest.digits.size(), 751u);
    EXPECT_EQ(smallest.digits.substr(0, 25), "4940656458412465441765687");
    EXPECT_EQ(smallest.leadingPlace(), -324);
}

TEST(FormatReference, RoundsToEighteenDigitsHalfToEven)
{
    struct RoundingCase {
        const char *name;
        double value;
        uint64_t significand;
        int leadingPlace;
    };
    // x/32 near 10^13 has exactly 19 significant digits ending in 5: a true tie at 18 digits.
    const RoundingCase cases[] = {
        { "tie, even last digit stays", 12345678901234.03125, 123456789012340312, 13 },
        { "tie, odd last digit goes up", 12345678901234.09375, 123456789012340938, 13 },
        { "above half", 0.1, 100000000000000006, -1 },
        { "short value padded", 10.125, 101250000000000000, 1 },
        { "carry to a new place", 999999999999999999.0, 100000000000000000, 18 },
    };
    for (const RoundingCase &c : cases) {
        SCOPED_TRACE(c.name);
        const EighteenDigits rounded = roundToEighteenDigits(exactDecimal(c.value));
        EXPECT_EQ(rounded.significand, c.significand);
        EXPECT_EQ(rounded.leadingPlace, c.leadingPlace);
    }
}

/// A number from the environment, or `fallback` when the variable is not set.
uint64_t environmentNumber(const char *name, uint64_t fallback)
{
    const char *text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

/// Moves `value` by `steps` doubles (negative: downwards).
double stepDoubles(double value, int steps)
{
    const double direction = steps < 0 ? -std::numeric_limits<double>::infinity()
                                       : std::numeric_limits<double>::infinity();
    for (int i = 0; i < std::abs(steps); ++i)
        value = std::nextafter(value, direction);
    return value;
}

/// Random doubles from the ranges the readouts see and well beyond, with many of them right
/// at or next to a value where a format's last kept digit changes.
class FormatValueSource {
public:
    explicit FormatValueSource(uint64_t seed) : m_random(seed) { }

    double next()
    {
        switch (uniformInt(0, 7)) {
        case 0: // any magnitude from 1e-20 to 1e15
            return withRandomSign(std::pow(10.0, uniformReal(-20.0, 15.0)));
        case 1: // integers, as a is, and further out
            return static_cast<double>(uniformInt(-1'000'000, 1'000'000))
                * std::pow(10.0, uniformInt(0, 9));
        case 2: // tenths, computed both ways the program might: t is one of them
            return uniformInt(0, 1) == 0 ? static_cast<double>(uniformInt(-100'000, 100'000)) / 10
                                         : static_cast<double>(uniformInt(-100'000, 100'000)) * 0.1;
        case 3: // near a half of the last fixed decimal: (2k+1)/200 and its neighbours
            return nearFixedHalf();
        case 4: // near the fixed format's sign threshold 0.001
            return withRandomSign(stepDoubles(0.001, uniformInt(-3, 3)));
        case 5: // near a half of the 15th significant digit
            return nearGeneralHalf();
        case 6: // products of the kind v and s are made of
            return withRandomSign(uniformInt(0, 500) * 0.1 * uniformInt(-10, 10) * 0.5);
        default: // any finite double at all
            return anyFiniteDouble();
        }
    }

private:
    int64_t uniformInt(int64_t low, int64_t high)
    {
        return std::uniform_int_distribution<int64_t>(low, high)(m_random);
    }
    double uniformReal(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    double withRandomSign(double value) { return uniformInt(0, 1) == 0 ? value : -value; }

    double nearFixedHalf()
    {
        // k has 1 to 15 digits, so the halves lie from 0.005 to about 10^13.
        const int64_t limit = static_cast<int64_t>(std::pow(10.0, uniformInt(1, 15)));
        const int64_t k = uniformInt(0, limit - 1);
        const double half = static_cast<double>(2 * k + 1) / 200.0;
        return withRandomSign(stepDoubles(half, uniformInt(-2, 2)));
    }

    double nearGeneralHalf()
    {
        // 15 digits, then a 5: exact as an integer below 2^53, then scaled by a power of ten
        // (exact up to 10^22), so the quotient is the double nearest to the half.
        const int64_t digits = uniformInt(100'000'000'000'000, 899'999'999'999'999);
        const double half = static_cast<double>(digits * 10 + 5);
        const int shift = static_cast<int>(uniformInt(-22, 5));
        const double scaled
            = shift < 0 ? half / std::pow(10.0, -shift) : half * std::pow(10.0, shift);
        return withRandomSign(stepDoubles(scaled, uniformInt(-2, 2)));
    }

    double anyFiniteDouble()
    {
        for (;;) {
            const uint64_t bits = m_random();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            if (std::isfinite(value))
                return value;
        }
    }

    std::mt19937_64 m_random;
};

std::string describe(double value)
{
    std::ostringstream text;
    text << std::setprecision(17) << value << " (" << std::hexfloat << value << ")";
    return text.str();
}

TEST(FormatFuzz, BothFormatsMatchTheExactReference)
{
    // FORMAT_FUZZ_SEED and FORMAT_FUZZ_COUNT repeat a failure or run a longer search.
    const uint64_t seed = environmentNumber("FORMAT_FUZZ_SEED", 20240611);
    const uint64_t count = environmentNumber("FORMAT_FUZZ_COUNT", 500'000);
    SCOPED_TRACE("FORMAT_FUZZ_SEED=" + std::to_string(seed));

    FormatValueSource source(seed);
    constexpr int reportedMismatches = 10;
    uint64_t mismatches = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const double value = source.next();
        const std::string general = formatGeneral(value, ",");
        const std::string fixed = formatFixed(value, ",");
        const std::string expectedGeneral = referenceGeneral(value, ",");
        const std::string expectedFixed = referenceFixed(value, ",");
        if (general == expectedGeneral && fixed == expectedFixed)
            continue;
        if (++mismatches <= reportedMismatches) {
            ADD_FAILURE() << "value " << describe(value) << " (sample " << i << ")\n"
                          << "  general: " << general << ", reference " << expectedGeneral
                          << "\n  fixed:   " << fixed << ", reference " << expectedFixed;
        }
    }
    EXPECT_EQ(mismatches, 0u) << "of " << count << " values";
}

} // namespace
