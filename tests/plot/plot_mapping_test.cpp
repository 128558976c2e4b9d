/*
 * Checks how world coordinates become pixels: an origin minus or plus a scaled value, computed
 * with 64 significant bits, rounded to the nearest integer with ties to even, and held within the
 * int32 range. Expected results come from hand-worked tables, from exact Dyadic arithmetic and,
 * where the build has it, from the x87 unit itself. The mapping is one global, so tests that map
 * points set it first and the fixture restores it. The last tests follow the mapped points into
 * DrawLine and look at the pixels, the pen and the changed rectangle.
 */
#include "exact_dyadic.h"
#include "extended_operands.h"
#include "motion_state.h"
#include "plot_mapping.h"
#include "tick.h"
#include "x87.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <utility>

namespace {

/// Sets the one mapping for a test and puts back what was there.
class PlotMappingTest : public testing::Test {
protected:
    // A copy by value, so tests may overwrite the global freely. TearDown also runs after a failed
    // ASSERT has left the test early, so the next test still finds the old mapping.
    void SetUp() override { m_saved = Mapping; }
    void TearDown() override { Mapping = m_saved; }

    // Pixel x is the world x itself and pixel y is 75 - 75 × y, so y grows upwards: 1 lands on row
    // 0 and -1 on row 150, one below a surface 150 high.
    static void useGraphMapping() { Mapping = PlotMapping { 0, 75, 1, 75 }; }

private:
    PlotMapping m_saved {};
};

TEST_F(PlotMappingTest, GraphMappingTable)
{
    useGraphMapping();
    struct Case {
        const char *name;
        double x, y;
        PixelPoint expected;
    };
    // The ties worked out: y = 0.5 gives 37.5 and goes up to 38, y = -1.5 gives 187.5 and goes to
    // 188, y = -0.5 gives 112.5 and goes down to 112. Rounding halves in one fixed direction would
    // fail at least one of these rows.
    const Case cases[] = {
        { "origin", 0, 0, { 0, 75 } },
        { "end of the time axis", 500, 0, { 500, 75 } },
        { "y = 1 on the top row", 0, 1, { 0, 0 } },
        { "y = -1 just below the bottom row", 0, -1, { 0, 150 } },
        { "top of the vertical axis", 0, 90, { 0, -6675 } },
        { "bottom of the vertical axis", 0, -90, { 0, 6825 } },
        { "ties go to the even integer", 2.5, 0.5, { 2, 38 } },
        { "ties go to the even integer upwards", 3.5, -1.5, { 4, 188 } },
        { "ties go to the even integer downwards", -2.5, -0.5, { -2, 112 } },
        { "negative tie", -0.5, 0, { 0, 75 } },
        { "negative tie, odd side", -1.5, 0, { -2, 75 } },
        { "a run's acceleration 1 / 5", 1, 1.0 / 5, { 1, 60 } },
        // 0.3 is stored a little below 3/10, so 75 - 75 × 0.3 is a little above 52.5 when
        // kept with 64 bits; rounded to double first it would be 52.5 exactly, and 52.
        { "extended value just above a tie", 7, 0.3, { 7, 53 } },
        { "extended value just below a tie", 7, 127.0 / 150, { 7, 11 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorldToPixel(c.x, c.y), c.expected);
    }
}

TEST_F(PlotMappingTest, RoundsTheExtendedValueNotItsDouble)
{
    // The two rows above where the detour through double would land elsewhere.
    const Extended above = ext(75) - ext(75) * 0.3;
    // With the exact quotient this would be 75 - 63.5 = 11.5. The stored quotient leaves the
    // 64-bit result a little below that, so it rounds to 11, while going to double first restores
    // the tie 11.5, which goes to 12.
    const Extended below = ext(75) - ext(75) * (127.0 / 150);
    EXPECT_EQ(std::nearbyint(above.stored()), 52.0);
    EXPECT_EQ(std::nearbyint(below.stored()), 12.0);
    EXPECT_EQ(RoundToInt32(above), 53);
    EXPECT_EQ(RoundToInt32(below), 11);
    // The exact values, rounded to 64 bits after each operation, say the same.
    const Dyadic exactAbove
        = (Dyadic::fromInteger(75) - (Dyadic::fromInteger(75) * Dyadic::fromDouble(0.3)).extended())
              .extended();
    // The product and the difference each get their own extended() step. Rounding just once at the
    // end would be a different calculation from the one Extended carries out.
    const Dyadic exactBelow = (Dyadic::fromInteger(75)
        - (Dyadic::fromInteger(75) * Dyadic::fromDouble(127.0 / 150)).extended())
                                  .extended();
    EXPECT_EQ(exactAbove.roundedToInteger(), 53);
    EXPECT_EQ(exactBelow.roundedToInteger(), 11);
}

TEST_F(PlotMappingTest, AbsurdValuesGiveTheEndsOfTheRange)
{
    struct Case {
        const char *name;
        Extended value;
        int32_t expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Near the ends the tie rule and the limit meet. 2147483646.5 goes to the even 2147483646, and
    // 2147483647.5 would go to 2^31 and is held at INT32_MAX. At the bottom -2147483647.5 reaches
    // INT32_MIN by rounding alone, since that is the even neighbour.
    const Case cases[] = {
        { "huge", Extended(1e300), INT32_MAX },
        { "hugely negative", Extended(-1e300), INT32_MIN },
        { "far beyond any double", Extended::finite(false, 9000, uint64_t { 1 } << 63), INT32_MAX },
        { "infinity", Extended(infinity), INT32_MAX },
        { "minus infinity", Extended(-infinity), INT32_MIN },
        { "not a number", Extended(std::nan("")), 0 },
        { "just inside the top", Extended(2147483646.5), 2147483646 },
        { "rounds to the top", Extended(2147483646.75), INT32_MAX },
        { "the top", Extended(INT32_MAX), INT32_MAX },
        { "just past the top", Extended(2147483647.5), INT32_MAX },
        { "2^31", Extended(2147483648.0), INT32_MAX },
        { "the bottom", Extended(INT32_MIN), INT32_MIN },
        { "just past the bottom", Extended(-2147483648.25), INT32_MIN },
        { "just inside the bottom", Extended(-2147483647.5), INT32_MIN },
        { "odd tie inside the bottom", Extended(-2147483646.5), -2147483646 },
        { "below the bottom", Extended(-2147483649.0), INT32_MIN },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoundToInt32(c.value), c.expected);
    }

    // x becomes 1e13. The negative y is subtracted, 75 + 75e300, so it leaves the range at the top
    // as well and both coordinates end at INT32_MAX.
    Mapping = PlotMapping { 0, 75, 1000, 75 };
    EXPECT_EQ(WorldToPixel(1e10, -1e300), (PixelPoint { INT32_MAX, INT32_MAX }));
}

TEST_F(PlotMappingTest, RoundingNearZeroAndAtTies)
{
    // The leading bit of a 64-bit significand. A finite value is significand × 2^(exponent - 63),
    // so exponent -1 with `top` is 0.5, and exponent 1 with top + top / 4 is 2.5; adding or
    // subtracting 1 then moves the value by its last bit.
    const uint64_t top = uint64_t { 1 } << 63;
    struct Case {
        const char *name;
        Extended value;
        int32_t expected;
    };
    const Case cases[] = {
        { "+0", Extended(0), 0 },
        { "-0", Extended(-0.0), 0 },
        { "tiny", Extended(1e-300), 0 },
        { "just below one half", Extended::finite(false, -2, ~uint64_t { 0 }), 0 },
        { "one half goes to 0", Extended(0.5), 0 },
        { "minus one half goes to 0", Extended(-0.5), 0 },
        { "just above one half", Extended::finite(false, -1, top + 1), 1 },
        { "just below minus one half", Extended::finite(true, -1, top + 1), -1 },
        { "1.5 goes to 2", Extended(1.5), 2 },
        { "2.5 goes to 2", Extended(2.5), 2 },
        { "2.5 and the last bit of 64", Extended::finite(false, 1, top + (top >> 2) + 1), 3 },
        { "just below 2.5 by the last bit of 64", Extended::finite(false, 1, top + (top >> 2) - 1),
            2 },
        { "-3.5 goes to -4", Extended(-3.5), -4 },
        { "just below a million and a half",
            Extended(1000000.5) - Extended::finite(false, -44, top), 1000000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoundToInt32(c.value), c.expected);
        // The same expectation is put to the exact reference, so a wrong entry in the table can't
        // pass by agreeing with RoundToInt32. Zero takes the default Dyadic instead of being built
        // from its parts.
        if (c.value.isFinite()) {
            const Dyadic exact = c.value.isZero()
                ? Dyadic()
                : Dyadic::fromParts(
                    c.value.isNegative(), c.value.significand(), c.value.exponent() - 63);
            EXPECT_EQ(exact.roundedToInteger(), c.expected);
        }
    }
}

// Every point the graphs of whole runs map, against the exact reference: the products and
// sums rounded to 64 bits, then to the nearest integer.
TEST_F(PlotMappingTest, WholeRunsMapAsTheExactReference)
{
    useGraphMapping();
    int checked = 0;
    for (int position = -10; position <= 10; position += 3) {
        SCOPED_TRACE(position);
        auto state = std::make_unique<MotionState>();
        NoDisplay display;
        thrustChange(*state, position);
        freshStartReset(*state);
        for (int tick = 0; tick < 501; ++tick)
            advanceTick(*state, display);
        // Built only after the run, because the scales are copied here and may grow during it.
        // Early samples are thus divided by the final scale too, as when a whole curve is redrawn.
        const std::pair<const SampleHistory *, double> curves[] = { { &state->sHist, state->sMax },
            { &state->vHist, state->vMax }, { &state->aHist, state->aMax } };
        for (const auto &[history, scale] : curves) {
            for (int i = 1; i <= state->n; ++i) {
                const double x = state->xHist[i];
                const double y = (*history)[i] / scale;
                // Scale 1 times x; the origin 0 is left out because adding it changes nothing.
                const int64_t px = (Dyadic::fromInteger(1) * Dyadic::fromDouble(x))
                                       .extended()
                                       .roundedToInteger();
                const int64_t py = (Dyadic::fromInteger(75)
                    - (Dyadic::fromInteger(75) * Dyadic::fromDouble(y)).extended())
                                       .extended()
                                       .roundedToInteger();
                ASSERT_EQ(WorldToPixel(x, y),
                    (PixelPoint { static_cast<int32_t>(px), static_cast<int32_t>(py) }))
                    << i << ": " << y;
                ++checked;
            }
        }
    }
    // Seven slider positions, -10 to 8 in steps of 3, with three curves of 501 samples each. A run
    // that stopped early would shorten the inner loop and show up here.
    EXPECT_EQ(checked, 7 * 3 * 501);
}

// Where the x87 unit maps the graphs, it must give the pixels of the extended expressions
// in integers; elsewhere the two are one.
TEST_F(PlotMappingTest, TheMappingKeepsToItsExtendedDefinition)
{
    OperandSource source(77);
    std::mt19937 random(78);
    std::uniform_int_distribution<int> small(-1000, 1000);
    for (int i = 0; i < 1'000'000; ++i) {
        // Each mapping serves 1000 points, alternating between the graphs' own and a random one.
        // The fixed seeds let a failure be repeated.
        if (i % 1000 == 0) {
            Mapping = i % 2000 == 0 ? PlotMapping { 0, 75, 1, 75 }
                                    : PlotMapping { small(random), source.nextInteger(),
                                          small(random), source.nextInteger() };
        }
        const double x = source.nextDouble(),
                     y = i % 3 == 0 ? source.nextDouble() / 7 : source.nextDouble();
        ASSERT_EQ(WorldToPixel(x, y), WorldToPixelByExtended(x, y)) << x << ", " << y;
    }
}

#if BEWEGUNGEN_HAVE_X87
// Random values against the x87 unit as the mapping used it: NaN to 0, the ends of the
// range beyond them, and the conversion in the rounding mode every thread starts with.
// EXTENDED_RANDOM_COUNT=100000000 runs the long search.
TEST_F(PlotMappingTest, RoundingMatchesTheX87Unit)
{
    const char *text = std::getenv("EXTENDED_RANDOM_COUNT");
    const uint64_t count
        = text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : 1'000'000;
    OperandSource source(31);
    // NaN has to be caught first, as it fails both range comparisons and would reach lrint. The
    // limits come before the conversion because lrint has no defined result for values that don't
    // fit its type.
    const auto hardware = [](long double x) -> int32_t {
        if (x != x)
            return 0;
        if (x <= static_cast<long double>(INT32_MIN))
            return INT32_MIN;
        if (x >= static_cast<long double>(INT32_MAX))
            return INT32_MAX;
        return static_cast<int32_t>(std::lrint(x));
    };
    uint64_t checked = 0;
    for (uint64_t i = 0; i < count; ++i) {
        // The pixel expressions of the mapping on random operands, and random values of
        // every size with their fraction bits anywhere.
        const auto [a, b] = source.nextPair();
        // The third value keeps the sign and significand of `a` but brings the exponent within -33
        // to 33, so that many values fall where rounding matters and around the int32 limits. A
        // zero `a` is replaced there by a one of the same sign.
        const Extended values[]
            = { a, ext(source.nextInteger()) * source.nextDouble() + source.nextInteger(),
                  Extended::finite(a.isNegative(), a.isZero() ? 0 : a.exponent() % 34,
                      a.isZero() ? uint64_t { 1 } << 63 : a.significand()),
                  a + b };
        for (const Extended &value : values) {
            const int32_t expected = hardware(x87::toLongDouble(value));
            if (RoundToInt32(value) != expected)
                FAIL() << "pair " << i << ": " << static_cast<double>(x87::toLongDouble(value));
            ++checked;
        }
    }
    std::cout << "[          ] against the x87 unit: " << checked << " values rounded\n";
}
#endif

TEST_F(PlotMappingTest, ZeroMappingPutsEverythingOnOnePixelAndDrawsNothing)
{
    Mapping = PlotMapping { 0, 0, 0, 0 };
    EXPECT_EQ(WorldToPixel(0, 0), (PixelPoint { 0, 0 }));
    EXPECT_EQ(WorldToPixel(499.5, -3.25), (PixelPoint { 0, 0 }));
    EXPECT_EQ(WorldToPixel(-1e6, 1e6), (PixelPoint { 0, 0 }));

    DrawingSurface area(500, 150, 0xFFFFFF);
    // Both ends map to (0, 0), and a line leaves its end pixel unpainted, so nothing is painted
    // and the changed rectangle stays empty.
    DrawLine(area, 0x000000, 0, -90, 0, 90);
    DrawLine(area, 0xFF0000, 1, 0.5, 2, -0.5);
    EXPECT_TRUE(area.takeDirtyRect().isEmpty());
    EXPECT_EQ(area.pixel(0, 0), 0xFFFFFFu);
}

TEST_F(PlotMappingTest, DrawLineMapsBothEndsAndLeavesTheEndPixel)
{
    useGraphMapping();
    DrawingSurface area(500, 150, 0xFFFFFF);
    DrawLine(area, 0xFF0000, 1, 0.2, 4, 0.2);
    EXPECT_EQ(area.penColor(), 0xFF0000u);
    EXPECT_EQ(area.penX(), 4);
    EXPECT_EQ(area.penY(), 60);
    // y = 0.2 gives row 75 - 15 = 60. The line covers columns 1 to 3, hence a rectangle 3 wide and
    // 1 high, while the pen already rests on column 4, where a following segment would start.
    EXPECT_EQ(area.takeDirtyRect(), (DirtyRect { 1, 60, 3, 1 }));
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(area.pixel(x, 60), 0xFF0000u) << x;
    EXPECT_EQ(area.pixel(4, 60), 0xFFFFFFu);
}

} // namespace
