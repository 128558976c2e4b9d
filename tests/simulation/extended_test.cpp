/*
 * Checks the arithmetic of Extended, a number with a 64-bit significand, along with its
 * conversions and its store to double. Operands come from hand-written tables or from
 * OperandSource, and go through the overloads of apply() as Extended, as exact Dyadic and, where
 * the processor has the unit, as long double. exactOf() carries operands and results over to
 * Dyadic, so that results can be compared without any rounding in the comparison itself.
 * Comparisons are by bits or by identity, so the sign of a zero counts.
 */
#include "exact_dyadic.h"
#include "extended.h"
#include "extended_operands.h"
#include "x87.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

// The leading bit of a significand. With it alone set, finite(e, top) is exactly 2^e, and
// finite(e, top + 1) is the next larger value that 64 bits can hold.
constexpr uint64_t top = uint64_t { 1 } << 63;
constexpr uint64_t allOnes = ~uint64_t { 0 };

// Stands for significand * 2^(exponent - 63), so finite(-64, top) is 2^-64.
Extended finite(int32_t exponent, uint64_t significand)
{
    return Extended::finite(false, exponent, significand);
}
Extended negativeFinite(int32_t exponent, uint64_t significand)
{
    return Extended::finite(true, exponent, significand);
}

// Comparing the bits tells -0.0 from 0.0, which == treats as equal. Copying with memcpy is the
// well-defined way to read a double as an integer.
uint64_t bitsOf(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The order matters for the messages: failures print the operation as a number, 0 for Add, 1 for
// Subtract and 2 for Multiply.
enum class Operation { Add, Subtract, Multiply };

// Multiply leaves the switch and is handled by the last line, so every path returns a value
// without needing a default label that would hide a forgotten enumerator from compiler warnings.
Extended apply(Operation operation, Extended a, Extended b)
{
    switch (operation) {
    case Operation::Add:
        return a + b;
    case Operation::Subtract:
        return a - b;
    case Operation::Multiply:
        break;
    }
    return a * b;
}

// The reference. The result is still the exact value here; callers round it to 64 bits themselves
// with extended().
Dyadic apply(Operation operation, const Dyadic &a, const Dyadic &b)
{
    switch (operation) {
    case Operation::Add:
        return a + b;
    case Operation::Subtract:
        return a - b;
    case Operation::Multiply:
        break;
    }
    return a * b;
}

#if BEWEGUNGEN_HAVE_X87
// The same operation on long double, whose result is what the x87 unit delivers and serves as a
// second, independent reference.
long double apply(Operation operation, long double a, long double b)
{
    switch (operation) {
    case Operation::Add:
        return a + b;
    case Operation::Subtract:
        return a - b;
    case Operation::Multiply:
        break;
    }
    return a * b;
}
#endif

// Takes finite values only. The significand is an integer whose bit 63 weighs 2^exponent, hence
// the 63 subtracted: finite(0, top) becomes 2^63 * 2^-63 = 1. Zero goes separately to keep its
// sign without depending on an exponent.
Dyadic exactOf(const Extended &value)
{
    if (value.isZero())
        return Dyadic::fromParts(value.isNegative(), 0, 0);
    return Dyadic::fromParts(
        value.isNegative(), value.significand(), int64_t { value.exponent() } - 63);
}

// For failure messages. The significand is printed in hexadecimal so that single bits can be read
// off, and the stream is set back to decimal for the exponent: finite(0, top) gives
// "+0x8000000000000000 * 2^(0 - 63)".
std::string describe(const Extended &value)
{
    std::ostringstream text;
    if (value.isNaN())
        return "NaN";
    text << (value.isNegative() ? "-" : "+");
    if (value.isInfinite())
        text << "inf";
    else if (value.isZero())
        text << "0";
    else
        text << "0x" << std::hex << value.significand() << std::dec << " * 2^(" << value.exponent()
             << " - 63)";
    return text.str();
}

/// Whether `value` has the kind and sign `expected` names: "NaN", "+inf", "-inf", "+0", "-0".
bool isSpecial(const Extended &value, const std::string &expected)
{
    // A NaN matches whatever its sign is, so it is settled before the sign is looked at.
    if (expected == "NaN")
        return value.isNaN();
    const bool negative = expected[0] == '-';
    if (value.isNaN() || value.isNegative() != negative)
        return false;
    // What follows the sign is either "inf" or taken to mean zero: "-0" needs a negative value for
    // which isZero() holds.
    return expected.substr(1) == "inf" ? value.isInfinite() : value.isZero();
}

// Every operation on operands chosen where a fixed-width implementation goes wrong first:
// ties at the 64th bit, carries through all 64, alignment at 63, 64, 65 and far more places,
// cancellation, signed zeros, infinities and NaN. Each result is checked against the exact
// value rounded once to 64 bits (on every processor) and against the x87 unit (where there
// is one); for zeros, infinities and NaN the expected kind is written out.
TEST(Extended, HardCasesOfTheArithmetic)
{
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        Operation operation;
        Extended a, b;
        const char *special; ///< the expected zero, infinity or NaN; null: a finite value
    };
    // At 1 the 64-bit values lie 2^-63 apart, so adding 2^-64 is a tie: top is even and stays,
    // while top + 1 is odd and goes to top + 2. Below 1 they lie only 2^-64 apart, so the
    // subtraction ties need 2^-65. In the first product tie, (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64,
    // the last term is the half that is dropped.
    const Case cases[] = {
        { "tie at bit 64 goes down to even", Operation::Add, finite(0, top), finite(-64, top),
            nullptr },
        { "tie at bit 64 goes up to even", Operation::Add, finite(0, top + 1), finite(-64, top),
            nullptr },
        { "just above a tie", Operation::Add, finite(0, top), finite(-64, top + 1), nullptr },
        { "just below a tie", Operation::Subtract, finite(0, top + 2), finite(-65, top + 1),
            nullptr },
        { "carry through all 64 bits", Operation::Add, finite(0, allOnes), finite(-64, top),
            nullptr },
        { "carry into a 65th bit", Operation::Add, finite(5, allOnes), finite(5, allOnes),
            nullptr },
        { "carry into a 65th bit and a tie", Operation::Add, finite(5, allOnes), finite(5, top + 1),
            nullptr },
        { "exponents 63 apart", Operation::Add, finite(0, top + 1), finite(-63, allOnes), nullptr },
        { "exponents 64 apart", Operation::Add, finite(0, top + 1), finite(-64, allOnes), nullptr },
        { "exponents 65 apart", Operation::Add, finite(0, top + 1), finite(-65, allOnes), nullptr },
        { "exponents 200 apart", Operation::Add, finite(0, top + 1), finite(-200, allOnes),
            nullptr },
        { "far below, subtracted", Operation::Subtract, finite(0, top), finite(-200, top),
            nullptr },
        { "subtraction tie goes to even", Operation::Subtract, finite(0, top), finite(-65, top),
            nullptr },
        { "subtraction just past a tie", Operation::Subtract, finite(0, top), finite(-65, top + 1),
            nullptr },
        { "subtraction below the tie, 66 apart", Operation::Subtract, finite(0, top),
            finite(-66, allOnes), nullptr },
        { "cancellation to one bit", Operation::Subtract, finite(0, top + 1), finite(0, top),
            nullptr },
        { "cancellation across a word", Operation::Subtract, finite(0, top), finite(-1, allOnes),
            nullptr },
        { "x - x is +0", Operation::Subtract, finite(7, 0xDEADBEEF00000001u | top),
            finite(7, 0xDEADBEEF00000001u | top), "+0" },
        { "-x + x is +0", Operation::Add, negativeFinite(7, top + 5), finite(7, top + 5), "+0" },
        { "-x - -x is +0", Operation::Subtract, negativeFinite(7, top + 5),
            negativeFinite(7, top + 5), "+0" },
        { "-0 + -0 is -0", Operation::Add, Extended(-0.0), Extended(-0.0), "-0" },
        { "+0 + -0 is +0", Operation::Add, Extended(0), Extended(-0.0), "+0" },
        { "-0 - +0 is -0", Operation::Subtract, Extended(-0.0), Extended(0), "-0" },
        { "+0 - +0 is +0", Operation::Subtract, Extended(0), Extended(0), "+0" },
        { "x + -0 is x", Operation::Add, Extended(0.1), Extended(-0.0), nullptr },
        { "-0 - x is -x", Operation::Subtract, Extended(-0.0), Extended(0.1), nullptr },
        { "negative a times dt = 0 is -0", Operation::Multiply, Extended(-3.0), Extended(0.0),
            "-0" },
        { "-0 times -0 is +0", Operation::Multiply, Extended(-0.0), Extended(-0.0), "+0" },
        { "+0 times -5 is -0", Operation::Multiply, Extended(0), Extended(-5), "-0" },
        { "product tie at bit 64 goes to even", Operation::Multiply,
            finite(0, top + (uint64_t { 1 } << 31)), finite(0, top + (uint64_t { 1 } << 31)),
            nullptr },
        { "product tie at bit 64 goes up", Operation::Multiply,
            finite(0, top + (uint64_t { 1 } << 31) + (uint64_t { 1 } << 32)),
            finite(0, top + (uint64_t { 1 } << 31)), nullptr },
        { "largest significands", Operation::Multiply, finite(0, allOnes), finite(0, allOnes),
            nullptr },
        { "product carries to the next power of two", Operation::Multiply, finite(0, allOnes),
            finite(0, top + 1), nullptr },
        { "product just below 2", Operation::Multiply, finite(0, allOnes - 1), finite(0, top + 1),
            nullptr },
        { "product of the double extremes", Operation::Multiply,
            Extended(std::numeric_limits<double>::max()),
            Extended(std::numeric_limits<double>::max()), nullptr },
        { "product of subnormals", Operation::Multiply,
            Extended(std::numeric_limits<double>::denorm_min()),
            Extended(-std::numeric_limits<double>::denorm_min()), nullptr },
        { "a times 0.5 times dt", Operation::Multiply, Extended(-7) * 0.5, Extended(0.1), nullptr },
        { "int32 limits", Operation::Multiply, Extended(INT32_MIN), Extended(INT32_MAX), nullptr },
        { "int32 limits added", Operation::Add, Extended(INT32_MIN), Extended(INT32_MAX), nullptr },
        { "infinity plus a number", Operation::Add, Extended(infinity), Extended(-1e300), "+inf" },
        { "infinity minus infinity", Operation::Subtract, Extended(infinity), Extended(infinity),
            "NaN" },
        { "infinities of one sign", Operation::Add, Extended(-infinity), Extended(-infinity),
            "-inf" },
        { "infinity times zero", Operation::Multiply, Extended(infinity), Extended(-0.0), "NaN" },
        { "infinity times a negative number", Operation::Multiply, Extended(infinity), Extended(-2),
            "-inf" },
        { "NaN plus a number", Operation::Add, Extended(std::nan("")), Extended(1), "NaN" },
        { "NaN times zero", Operation::Multiply, Extended(0), Extended(std::nan("")), "NaN" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Extended result = apply(c.operation, c.a, c.b);
        // Dyadic values stand in only for finite results, so infinities and NaN, along with zeros
        // whose sign follows a rule of its own, are compared with the expectation in the table.
        if (c.special != nullptr) {
            EXPECT_TRUE(isSpecial(result, c.special)) << describe(result);
        } else {
            // Has to stop the test on failure, because exactOf() below has no meaning for an
            // infinity or a NaN.
            ASSERT_TRUE(result.isFinite()) << describe(result);
            // extended() does the single rounding of the reference. The result on the other side
            // is converted without rounding, so identical() demands the very same 64-bit value.
            const Dyadic exact = apply(c.operation, exactOf(c.a), exactOf(c.b)).extended();
            EXPECT_TRUE(identical(exactOf(result), exact)) << describe(result);
        }
#if BEWEGUNGEN_HAVE_X87
        // Runs for the special rows too, so the expectations written in the table are themselves
        // checked against the hardware.
        const long double hardware
            = apply(c.operation, x87::toLongDouble(c.a), x87::toLongDouble(c.b));
        EXPECT_TRUE(x87::sameBits(result, hardware)) << describe(result);
#endif
    }
}

// Conversions in and the one rounding on store: ties at the 53rd bit, the double rounding
// (first to 64 bits by the operation, then to 53), overflow and subnormals.
TEST(Extended, HardCasesOfConversionsAndTheStore)
{
    const double smallestNormal = std::numeric_limits<double>::min();
    const double smallest = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        Extended value;
        double expected;
    };
    // Doubles at 1 lie 2^-52 apart, which is 2^11 units of the 64-bit significand, so 1 << 10 is
    // exactly half a step. 3 << 10 is one and a half steps and goes to the even neighbour, two
    // steps up, at 1 + 2^-51. Among subnormals the step is fixed at 2^-1074. At exponent -1040
    // that is 2^29 units, so there 1 << 28 is the half.
    const Case cases[] = {
        { "tie at bit 53 goes down to even", finite(0, top + (uint64_t { 1 } << 10)), 1.0 },
        { "tie at bit 53 goes up to even", finite(0, top + (uint64_t { 3 } << 10)), 1.0 + 0x1p-51 },
        { "just above a tie at bit 53", finite(0, top + (uint64_t { 1 } << 10) + 1),
            1.0 + 0x1p-52 },
        // 1 + 2^-53 + 2^-70 rounds to 1 + 2^-53 with 64 bits, a tie that the store takes to
        // 1; straight to double it would have been 1 + 2^-52.
        { "double rounding on store", finite(0, top + (uint64_t { 1 } << 10)) + finite(-70, top),
            1.0 },
        { "carry through 53 bits", finite(0, allOnes), 2.0 },
        { "largest double", Extended(largest), largest },
        { "rounds past the largest double", finite(1023, allOnes), infinity },
        { "beyond the double range", finite(1024, top), infinity },
        { "negative beyond the double range", negativeFinite(5000, top), -infinity },
        { "smallest normal", finite(-1022, top), smallestNormal },
        { "rounds up to the smallest normal", finite(-1023, allOnes), smallestNormal },
        { "subnormal tie goes up to even", finite(-1040, top + (uint64_t { 3 } << 28)),
            0x1p-1040 + 0x1p-1073 },
        { "subnormal tie goes down to even", finite(-1040, top + (uint64_t { 1 } << 28)),
            0x1p-1040 },
        { "smallest subnormal", Extended(smallest), smallest },
        { "half the smallest subnormal goes to 0", finite(-1075, top), 0.0 },
        { "above half the smallest subnormal", finite(-1075, top + 1), smallest },
        { "far below everything", negativeFinite(-5000, top), -0.0 },
        { "int32 maximum", Extended(INT32_MAX), 2147483647.0 },
        { "int32 minimum", Extended(INT32_MIN), -2147483648.0 },
        { "minus one", Extended(-1), -1.0 },
        { "integer zero is +0", Extended(0), 0.0 },
        { "double -0 stays -0", Extended(-0.0), -0.0 },
        { "subnormal double", Extended(-0x1.23p-1060), -0x1.23p-1060 },
        { "infinity", Extended(-infinity), -infinity },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as bits because several rows differ from a wrong answer only in the sign of
        // zero.
        EXPECT_EQ(bitsOf(c.value.stored()), bitsOf(c.expected)) << c.value.stored();
#if BEWEGUNGEN_HAVE_X87
        // Converting the long double to double is the store the hardware performs, with the same
        // second rounding.
        EXPECT_EQ(
            bitsOf(c.value.stored()), bitsOf(static_cast<double>(x87::toLongDouble(c.value))));
#endif
    }
    // NaN stands outside the table because many bit patterns are NaN, so comparing with one
    // expected pattern would be too strict.
    EXPECT_TRUE(std::isnan(Extended(std::nan("")).stored()));
    EXPECT_TRUE(Extended(std::nan("")).isNaN());
}

// Checks multiplyPortable() in two steps: against exact products at the edges, then against
// multiply() on many random factors. Both return the full 128-bit product as two 64-bit halves.
TEST(Extended, PortableProductMatchesTheWideOne)
{
    // A fixed seed makes a failing pair of factors come up again in the next run.
    std::mt19937_64 random(16);
    // 0xFFFFFFFF and 2^32 lie on either side of the boundary between 32-bit halves, and the values
    // near 2^64 produce the largest carries.
    const uint64_t edges[] = { 0, 1, 0xFFFFFFFFu, uint64_t { 1 } << 32, top, allOnes, allOnes - 1 };
    for (const uint64_t a : edges) {
        for (const uint64_t b : edges) {
            const Dyadic exact = Dyadic::fromParts(false, a, 0) * Dyadic::fromParts(false, b, 0);
            // The high half weighs 2^64, which is the exponent given to it below. For 2^63 * 2^32
            // = 2^95 the halves are high = 2^31 and low = 0.
            const extended_detail::Product product = extended_detail::multiplyPortable(a, b);
            const Dyadic portable = Dyadic::fromParts(false, product.high, 64)
                + Dyadic::fromParts(false, product.low, 0);
            EXPECT_TRUE(identical(portable, exact)) << a << " × " << b;
        }
    }
    for (int i = 0; i < 100'000; ++i) {
        const uint64_t a = random(), b = random();
        const extended_detail::Product wide = extended_detail::multiply(a, b);
        const extended_detail::Product portable = extended_detail::multiplyPortable(a, b);
        // ASSERT rather than EXPECT, so that a broken routine stops at its first pair instead of
        // reporting up to 100,000 of them.
        ASSERT_EQ(wide.high, portable.high) << a << " × " << b;
        ASSERT_EQ(wide.low, portable.low) << a << " × " << b;
    }
}

/// How many random operand pairs each operation gets: EXTENDED_RANDOM_COUNT, or `fallback`.
uint64_t randomCount(uint64_t fallback)
{
    const char *text = std::getenv("EXTENDED_RANDOM_COUNT");
    // An empty variable counts as unset. Text that does not begin with a number reads as 0, and
    // then no pairs are run.
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Random pairs against the exact reference, on every processor (the reference is slow, so
// fewer of them).
TEST(Extended, RandomPairsMatchTheExactValueRounded)
{
    // One twentieth of the count used against the x87 unit: 50,000 pairs by default, or 5,000,000
    // when the variable asks for 100,000,000.
    const uint64_t count = randomCount(1'000'000) / 20;
    OperandSource source(20240301);
    for (uint64_t i = 0; i < count; ++i) {
        const auto [a, b] = source.nextPair();
        for (const Operation operation :
            { Operation::Add, Operation::Subtract, Operation::Multiply }) {
            const Extended result = apply(operation, a, b);
            // Relies on the source drawing operands whose sums, differences and products stay
            // finite; exactOf() needs that as well.
            ASSERT_TRUE(result.isFinite()) << describe(a) << ", " << describe(b);
            // The reference is computed from the operands and not from the result, so an error in
            // Extended cannot cancel itself out.
            const Dyadic exact = apply(operation, exactOf(a), exactOf(b)).extended();
            ASSERT_TRUE(identical(exactOf(result), exact))
                << "operation " << static_cast<int>(operation) << " of " << describe(a) << " and "
                << describe(b) << " gave " << describe(result) << " (pair " << i << ")";
            if (!result.isZero() && result.exponent() > -1022 && result.exponent() < 1023) {
                ASSERT_EQ(bitsOf(result.stored()), bitsOf(exact.toDouble())) << describe(result);
            }
        }
    }
    // The blank brackets are as wide as GoogleTest's own tags, so the line stays aligned with its
    // output.
    std::cout << "[          ] " << count
              << " pairs, each added, subtracted, multiplied and stored\n";
}

#if BEWEGUNGEN_HAVE_X87

// Random pairs against the x87 unit: every operation on the same operands, bit for bit.
// EXTENDED_RANDOM_COUNT=100000000 runs the long search.
TEST(Extended, RandomPairsMatchTheX87Unit)
{
    const uint64_t count = randomCount(1'000'000);
    OperandSource source(19800601);
    // Slots 0 to 2 count the operations by their index k, 3 the stores, 4 the doubles and 5 the
    // integers.
    uint64_t checked[6] = {};
    for (uint64_t i = 0; i < count; ++i) {
        const auto [a, b] = source.nextPair();
        // Converted once and used for all three operations, so both sides start from the same
        // operands.
        const long double la = x87::toLongDouble(a), lb = x87::toLongDouble(b);
        // The order must agree with the slots of `checked` and with the words of the summary at
        // the end.
        const Operation operations[] = { Operation::Add, Operation::Subtract, Operation::Multiply };
        for (int k = 0; k < 3; ++k) {
            const Extended result = apply(operations[k], a, b);
            const long double hardware = apply(operations[k], la, lb);
            if (!x87::sameBits(result, hardware)) {
                // FAIL leaves the test at once, so the summary is printed only when every
                // comparison has held.
                FAIL() << "operation " << k << " of " << describe(a) << " and " << describe(b)
                       << " gave " << describe(result) << " (pair " << i << ")";
            }
            ++checked[k];
            // Reached only when the 64-bit results agree, so a difference here lies in stored()
            // and not in the operation. Each pair contributes three stores, making 3,000,000 for
            // the default count.
            if (bitsOf(result.stored()) != bitsOf(static_cast<double>(hardware)))
                FAIL() << "store of " << describe(result) << " (pair " << i << ")";
            ++checked[3];
        }
        // Conversions in: the double and the integer drawn for this pair.
        const double d = source.nextDouble();
        // Every double fits into the x87 format exactly, so the cast does not round and the
        // conversion must match it bit for bit.
        if (!x87::sameBits(Extended(d), static_cast<long double>(d)))
            FAIL() << "conversion of " << d;
        ++checked[4];
        const int n = source.nextInteger();
        // An int fits as well. Its zero has to come out as +0, since integers have no negative
        // zero.
        if (!x87::sameBits(Extended(n), static_cast<long double>(n)))
            FAIL() << "conversion of " << n;
        ++checked[5];
    }
    std::cout << "[          ] against the x87 unit: " << checked[0] << " sums, " << checked[1]
              << " differences, " << checked[2] << " products, " << checked[3] << " stores, "
              << checked[4] << " doubles and " << checked[5] << " integers converted\n";
}

#endif

} // namespace
