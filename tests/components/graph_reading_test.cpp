/*
 * Checks, with tables of cases worked out by hand, the arithmetic that leads from a device pixel
 * to a graph column, from a column to a sample, and from a key to the sample a pinned cursor moves
 * to. Samples count from 1 while columns count from 0 and may be negative, so the first step
 * doesn't clamp and the other two do.
 */
#include "graph_reading.h"

#include <gtest/gtest.h>

TEST(GraphReading, APixelShowsTheColumnItsCentreFallsIn)
{
    // Worked out by hand from where the columns lie: column c of a paint box at logical
    // `left` covers device pixels from (left + c) × percent / 100 to (left + c + 1) ×
    // percent / 100; a pixel belongs to the column that holds its centre, p + 1/2.
    struct Case {
        const char *name;
        // A centre exactly on an edge goes to the column on its left: pixel 2 at 125 % has its
        // centre at 2.5 / 1.25 = 2.0 and shows column 1.
        int pixel, left, percent, column;
    } const cases[] = {
        { "100 %", 52, 0, 100, 52 },
        { "100 %, a paint box at 10", 52, 10, 100, 42 },
        { "125 %: pixel 51 (centre 41.2) shows 41", 51, 0, 125, 41 },
        { "125 %: pixel 50 (centre 40.4) shows 40", 50, 0, 125, 40 },
        { "125 %: pixel 49 (centre 39.6) shows 39", 49, 0, 125, 39 },
        { "125 %: pixel 2, centre 2.0 on an edge, shows the left column", 2, 0, 125, 1 },
        { "150 %: pixel 61 (centre 41) on an edge", 61, 0, 150, 40 },
        { "150 %: pixel 62 (centre 41.67)", 62, 0, 150, 41 },
        { "150 %, a paint box at 10: pixel 15 (centre 10.33)", 15, 10, 150, 0 },
        { "150 %, a paint box at 10: pixel 14 (centre 9.67)", 14, 10, 150, -1 },
        { "200 %: both pixels of a block", 105, 0, 200, 52 },
        { "200 %: the block's first", 104, 0, 200, 52 },
        { "300 %: the block's last", 158, 0, 300, 52 },
        { "250 %, a paint box at 7: pixel 35 (centre 14.2)", 35, 7, 250, 7 },
        { "left of the paint box", 0, 10, 125, -10 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnShownAt(c.pixel, c.left, c.percent), c.column);
    }
}

TEST(GraphReading, TheSampleOnAColumnIsWithinTheRun)
{
    struct Case {
        const char *name;
        // The lower limit wins over the upper one: with no samples, column 40 gives 1 and not 0.
        int column, count, sample;
    } const cases[] = {
        { "within", 52, 100, 52 },
        { "the first", 1, 100, 1 },
        { "column 0", 0, 100, 1 },
        { "left of the paint box", -3, 100, 1 },
        { "beyond the last sample", 120, 100, 100 },
        { "no samples yet", 40, 0, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sampleAtColumn(c.column, c.count), c.sample);
    }
}

TEST(GraphReading, KeysMoveAPinnedCursorWithinTheRun)
{
    struct Case {
        Key key;
        int sample;
        // nullopt says that the key doesn't move the cursor, which differs from a key stopped at
        // the end: Left at sample 1 still answers 1.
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
        // The run is 50 samples long in every case, hence Right staying at 50.
        EXPECT_EQ(sampleAfterKey(c.key, c.sample, 50), c.after);
    }
}
