/*
 * Checks the arithmetic that moves the scenery at a tick: sceneryShift turns the velocity into a
 * whole step against the direction of travel, and wrapLeft adds such a step to an item's left edge
 * and brings the result back into the window's width.
 */
#include "scenery.h"

#include <gtest/gtest.h>

namespace {

// A half goes to the even neighbour, so 1.5 and 2.5 both give -2, while 0.5 gives 0.
TEST(Scenery, ShiftIsMinusVelocityRoundedTiesToEven)
{
    const struct {
        double v;
        int shift;
    } cases[] = {
        { 0.0, 0 },
        { -0.0, 0 },
        { 0.3, 0 },
        { -0.3, 0 },
        { 0.5, 0 },
        { -0.5, 0 },
        { 0.51, -1 },
        { 1.5, -2 },
        { 2.5, -2 },
        { -2.5, 2 },
        { 3.5, -4 },
        { -2.2e-16, 0 },
        { 50.0, -50 },
        { -500.0, 500 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(sceneryShift(c.v), c.shift) << c.v;
}

// The sum is taken modulo the width, 805 + 5 = 810 giving 2, but a negative sum becomes the width
// itself: 3 - 5 gives 808, not 806. Width 0 must not lead to a division by zero.
TEST(Scenery, ItemsWrapAtTheWindowWidth)
{
    const struct {
        const char *name;
        int left, shift, width, result;
    } cases[] = {
        { "leaving on the left comes back at the width", 3, -5, 808, 808 },
        { "reaching past the width wraps to the left", 805, 5, 808, 2 },
        { "exactly at the width goes to 0 even at rest", 808, 0, 808, 0 },
        { "standing still inside stays", 400, 0, 808, 400 },
        { "to exactly zero stays at zero", 5, -5, 808, 5 - 5 },
        { "to just below the width stays", 800, 7, 808, 807 },
        { "narrowed window wraps at its new width", 700, 0, 500, 200 },
        { "far beyond a narrow window", 2500, -1, 808, 2499 % 808 },
        { "a window with no width at all", 17, 3, 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrapLeft(c.left, c.shift, c.width), c.result);
    }
}

} // namespace
