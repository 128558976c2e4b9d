#include "plot_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

/// Sets the one mapping for a test and puts back what was there.
class PlotMappingTest : public testing::Test {
protected:
    void SetUp() override { m_saved = Mapping; }
    void TearDown() override { Mapping = m_saved; }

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
    const long double above = 75.0L - 75.0L * 0.3;
    const long double below = 75.0L - 75.0L * (127.0 / 150);
    EXPECT_EQ(std::nearbyint(static_cast<double>(above)), 52.0);
    EXPECT_EQ(std::nearbyint(static_cast<double>(below)), 12.0);
    EXPECT_EQ(RoundToInt32(Extended(above)), 53);
    EXPECT_EQ(RoundToInt32(Extended(below)), 11);
}

TEST_F(PlotMappingTest, AbsurdValuesGiveTheEndsOfTheRange)
{
    struct Case {
        const char *name;
        long double value;
        int32_t expected;
    };
    const long double infinity = std::numeric_limits<long double>::infinity();
    const Case cases[] = {
        { "huge", 1e300L, INT32_MAX },
        { "hugely negative", -1e300L, INT32_MIN },
        { "infinity", infinity, INT32_MAX },
        { "minus infinity", -infinity, INT32_MIN },
        { "not a number", std::numeric_limits<long double>::quiet_NaN(), 0 },
        { "just inside the top", 2147483646.5L, 2147483646 },
        { "rounds to the top", 2147483646.75L, INT32_MAX },
        { "just past the top", 2147483647.5L, INT32_MAX },
        { "the bottom", -2147483648.25L, INT32_MIN },
        { "just inside the bottom", -2147483647.5L, INT32_MIN },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoundToInt32(Extended(c.value)), c.expected);
    }

    Mapping = PlotMapping { 0, 75, 1000, 75 };
    EXPECT_EQ(WorldToPixel(1e10, -1e300), (PixelPoint { INT32_MAX, INT32_MAX }));
}

TEST_F(PlotMappingTest, ZeroMappingPutsEverythingOnOnePixelAndDrawsNothing)
{
    Mapping = PlotMapping { 0, 0, 0, 0 };
    EXPECT_EQ(WorldToPixel(0, 0), (PixelPoint { 0, 0 }));
    EXPECT_EQ(WorldToPixel(499.5, -3.25), (PixelPoint { 0, 0 }));
    EXPECT_EQ(WorldToPixel(-1e6, 1e6), (PixelPoint { 0, 0 }));

    DrawingSurface area(500, 150, 0xFFFFFF);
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
    EXPECT_EQ(area.takeDirtyRect(), (DirtyRect { 1, 60, 3, 1 }));
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(area.pixel(x, 60), 0xFF0000u) << x;
    EXPECT_EQ(area.pixel(4, 60), 0xFFFFFFu);
}

} // namespace
