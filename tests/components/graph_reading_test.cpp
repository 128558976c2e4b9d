#include "graph_reading.h"

#include <gtest/gtest.h>

#include <limits>

TEST(GraphReading, ThePointerStandsOnTheColumnItFallsIn)
{
    struct Case {
        const char *name;
        double x;
        int count;
        int sample;
    } const cases[] = {
        { "on a column's left edge", 52.0, 100, 52 },
        { "in the right half of a 2 x 2 block (200 %)", 52.5, 100, 52 },
        { "in the right third of a 3 x 3 block (300 %)", 52.9999, 100, 52 },
        { "left of the first sample", 0.75, 100, 1 },
        { "left of the paint box", -3.5, 100, 1 },
        { "beyond the last sample", 120.2, 100, 100 },
        { "no samples yet", 40.0, 0, 1 },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), 100, 1 },
        { "far beyond", 1e300, 501, 501 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sampleUnderPointer(c.x, c.count), c.sample);
    }
}

TEST(GraphReading, KeysMoveAPinnedCursorWithinTheRun)
{
    struct Case {
        Key key;
        int sample;
        std::optional<int> after;
    } const cases[] = {
        { Key::Left, 10, 9 },
        { Key::Left, 1, 1 },
        { Key::Right, 10, 11 },
        { Key::Right, 50, 50 },
        { Key::Home, 37, 1 },
        { Key::End, 3, 50 },
        { Key::Up, 10, std::nullopt },
        { Key::Escape, 10, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(sampleAfterKey(c.key, c.sample, 50), c.after);
    }
}
