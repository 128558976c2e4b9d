#include "drawing_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace {

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;
constexpr int32_t intMin = std::numeric_limits<int32_t>::min();
constexpr int32_t intMax = std::numeric_limits<int32_t>::max();

struct Pixel {
    int x;
    int y;
    auto operator<=>(const Pixel &) const = default;
    friend std::ostream &operator<<(std::ostream &out, const Pixel &p)
    {
        return out << '(' << p.x << ", " << p.y << ')';
    }
};

/// The pixels that differ from the background, row by row.
std::vector<Pixel> Painted(const DrawingSurface &surface)
{
    std::vector<Pixel> result;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) != surface.background())
                result.push_back({ x, y });
        }
    }
    return result;
}

std::vector<Pixel> Sorted(std::vector<Pixel> pixels)
{
    std::sort(pixels.begin(), pixels.end(),
        [](Pixel a, Pixel b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return pixels;
}

std::vector<Pixel> DrawOne(int width, int height, int x0, int y0, int x1, int y1)
{
    DrawingSurface surface(width, height, white);
    surface.moveTo(x0, y0);
    surface.lineTo(x1, y1);
    return Painted(surface);
}

// The reference rasterisation, written from the rule itself rather than as a DDA: at each
// step along the major axis the line's exact position on the minor axis is a fraction,
// and the pixel is the nearest one to it, the one with the smaller coordinate on a tie.
__extension__ typedef __int128 Wide;

struct Line {
    int64_t x0, y0, x1, y1;
};

Wide FloorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t MajorLength(const Line &line)
{
    return std::max(std::abs(line.x1 - line.x0), std::abs(line.y1 - line.y0));
}

bool IsFlat(const Line &line)
{
    return std::abs(line.x1 - line.x0) >= std::abs(line.y1 - line.y0);
}

/// The minor coordinate at major step i: the nearest to the exact one, the smaller on a tie.
Wide MinorAt(const Line &line, int64_t i)
{
    const bool flat = IsFlat(line);
    const int64_t n = MajorLength(line);
    const int64_t minorStart = flat ? line.y0 : line.x0;
    const int64_t minorDelta = flat ? line.y1 - line.y0 : line.x1 - line.x0;
    // The exact position is numerator / n.
    const Wide numerator = Wide(minorStart) * n + Wide(minorDelta) * i;
    const Wide below = FloorDiv(numerator, n);
    const Wide distanceBelow = numerator - below * n; // in units of 1 / n
    return 2 * distanceBelow <= n ? below : below + 1;
}

/// The major coordinate at major step i.
int64_t MajorAt(const Line &line, int64_t i)
{
    const bool flat = IsFlat(line);
    const int64_t majorStart = flat ? line.x0 : line.y0;
    const int64_t majorDelta = flat ? line.x1 - line.x0 : line.y1 - line.y0;
    return majorStart + (majorDelta < 0 ? -i : i);
}

/// Keeps the pixel of step i if it lies inside the area.
void KeepIfInside(const Line &line, int64_t i, int width, int height, std::vector<Pixel> &out)
{
    const Wide major = MajorAt(line, i);
    const Wide minor = MinorAt(line, i);
    const Wide x = IsFlat(line) ? major : minor;
    const Wide y = IsFlat(line) ? minor : major;
    if (x >= 0 && y >= 0 && x < width && y < height)
        out.push_back({ static_cast<int>(x), static_cast<int>(y) });
}

/// Walks the whole unclipped line and keeps the pixels inside the area. Only for lines
/// short enough to walk.
std::vector<Pixel> ReferenceByWalk(const Line &line, int width, int height)
{
    std::vector<Pixel> result;
    for (int64_t i = 0; i < MajorLength(line); ++i)
        KeepIfInside(line, i, width, height, result);
    return Sorted(result);
}

/// The same pixels for lines of any length: only the steps whose major coordinate falls
/// on the area are looked at.
std::vector<Pixel> ReferenceByArea(const Line &line, int width, int height)
{
    const int64_t start = MajorAt(line, 0);
    const bool backwards = MajorAt(line, 1) < start;
    std::vector<Pixel> result;
    for (int64_t c = 0; c < (IsFlat(line) ? width : height); ++c) {
        const int64_t i = backwards ? start - c : c - start;
        if (i >= 0 && i < MajorLength(line))
            KeepIfInside(line, i, width, height, result);
    }
    return Sorted(result);
}

struct LineCase {
    const char *name;
    int x0, y0, x1, y1;
    std::vector<Pixel> expected;
};

TEST(DrawingSurfaceLine, PaintsThePixelsOfEachDirection)
{
    const LineCase cases[] = {
        { "east", 2, 5, 7, 5, { { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 }, { 6, 5 } } },
        { "west", 7, 5, 2, 5, { { 3, 5 }, { 4, 5 }, { 5, 5 }, { 6, 5 }, { 7, 5 } } },
        { "south", 5, 2, 5, 7, { { 5, 2 }, { 5, 3 }, { 5, 4 }, { 5, 5 }, { 5, 6 } } },
        { "north", 5, 7, 5, 2, { { 5, 3 }, { 5, 4 }, { 5, 5 }, { 5, 6 }, { 5, 7 } } },
        { "flat right down", 5, 5, 8, 6, { { 5, 5 }, { 6, 5 }, { 7, 6 } } },
        { "steep right down", 5, 5, 6, 8, { { 5, 5 }, { 5, 6 }, { 6, 7 } } },
        { "steep left down", 5, 5, 4, 8, { { 5, 5 }, { 5, 6 }, { 4, 7 } } },
        { "flat left down", 5, 5, 2, 6, { { 4, 5 }, { 5, 5 }, { 3, 6 } } },
        { "flat left up", 5, 5, 2, 4, { { 3, 4 }, { 4, 5 }, { 5, 5 } } },
        { "steep left up", 5, 5, 4, 2, { { 4, 3 }, { 5, 4 }, { 5, 5 } } },
        { "steep right up", 5, 5, 6, 2, { { 6, 3 }, { 5, 4 }, { 5, 5 } } },
        { "flat right up", 5, 5, 8, 4, { { 7, 4 }, { 5, 5 }, { 6, 5 } } },
        { "diagonal", 1, 1, 4, 4, { { 1, 1 }, { 2, 2 }, { 3, 3 } } },
        { "anti-diagonal", 4, 1, 1, 4, { { 4, 1 }, { 3, 2 }, { 2, 3 } } },
        // Halfway between two rows a flat line takes the upper one, halfway between two
        // columns a steep line takes the left one, whichever way it is drawn.
        { "flat tie going down", 1, 1, 5, 2, { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 } } },
        { "flat tie going up", 1, 2, 5, 1, { { 3, 1 }, { 4, 1 }, { 1, 2 }, { 2, 2 } } },
        { "flat tie going left", 5, 1, 1, 2, { { 3, 1 }, { 4, 1 }, { 5, 1 }, { 2, 2 } } },
        { "steep tie going right", 1, 1, 2, 5, { { 1, 1 }, { 1, 2 }, { 1, 3 }, { 2, 4 } } },
        { "steep tie going left", 2, 1, 1, 5, { { 2, 1 }, { 2, 2 }, { 1, 3 }, { 1, 4 } } },
        { "one pixel long", 4, 4, 5, 4, { { 4, 4 } } },
        { "zero length", 4, 4, 4, 4, {} },
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawOne(10, 10, c.x0, c.y0, c.x1, c.y1), Sorted(c.expected));
    }
}

TEST(DrawingSurfaceLine, ReverseLineCoversTheSamePixelsApartFromItsEnds)
{
    // Every line between two pixels of a 9 × 9 grid, both ways.
    for (int a = 0; a < 81; ++a) {
        for (int b = a + 1; b < 81; ++b) {
            const Pixel p { a % 9, a / 9 };
            const Pixel q { b % 9, b / 9 };
            std::vector<Pixel> forward = DrawOne(9, 9, p.x, p.y, q.x, q.y);
            std::vector<Pixel> backward = DrawOne(9, 9, q.x, q.y, p.x, p.y);
            forward.push_back(q);
            backward.push_back(p);
            ASSERT_EQ(Sorted(forward), Sorted(backward)) << p << " - " << q;
        }
    }
}

TEST(DrawingSurfaceLine, PenStaysAtTheEndSoLinesChain)
{
    DrawingSurface surface(10, 10, white);
    surface.moveTo(1, 1);
    surface.lineTo(4, 1);
    EXPECT_EQ(surface.penX(), 4);
    EXPECT_EQ(surface.penY(), 1);
    surface.lineTo(4, 4);
    EXPECT_EQ(surface.penX(), 4);
    EXPECT_EQ(surface.penY(), 4);
    // The joint (4, 1) is painted once, as the start of the second line; (4, 4) not at all.
    const std::vector<Pixel> expected
        = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 4, 2 }, { 4, 3 } };
    EXPECT_EQ(Painted(surface), expected);

    // The pen may stand outside the area; the next line starts from there.
    surface.moveTo(-3, 8);
    surface.lineTo(3, 8);
    EXPECT_EQ(surface.pixel(0, 8), black);
    EXPECT_EQ(surface.pixel(2, 8), black);
    EXPECT_EQ(surface.pixel(3, 8), white);
}

TEST(DrawingSurfaceLine, ClippedLinesMatchTheUnclippedWalk)
{
    // An area that is not square, so that a mix-up of width and height shows.
    constexpr int width = 13;
    constexpr int height = 7;
    std::mt19937 random(20240611);
    struct Batch {
        const char *name;
        int low, high, lines;
    };
    const Batch batches[] = {
        { "ends around the area", -40, 50, 4000 },
        { "ends far outside", -30000, 30000, 300 },
    };
    for (const Batch &batch : batches) {
        SCOPED_TRACE(batch.name);
        std::uniform_int_distribution<int> coordinate(batch.low, batch.high);
        int crossing = 0;
        for (int k = 0; k < batch.lines; ++k) {
            Line line { coordinate(random), coordinate(random), coordinate(random),
                coordinate(random) };
            if (k % 4 == 0) {
                // Keep the far batch from missing the area: aim through a pixel inside.
                line.x1 = 2 * (k % width) - line.x0;
                line.y1 = 2 * (k % height) - line.y0;
            }
            const std::vector<Pixel> expected = ReferenceByWalk(line, width, height);
            crossing += !expected.empty();
            const std::vector<Pixel> painted = DrawOne(width, height, static_cast<int>(line.x0),
                static_cast<int>(line.y0), static_cast<int>(line.x1), static_cast<int>(line.y1));
            ASSERT_EQ(painted, expected) << "line (" << line.x0 << ", " << line.y0 << ") - ("
                                         << line.x1 << ", " << line.y1 << ")";
        }
        EXPECT_GT(crossing, batch.lines / 5);
    }
}

TEST(DrawingSurfaceLine, EveryShortLineAroundNarrowAreas)
{
    // All lines between points up to 5 pixels around the area. A steep line that left a
    // narrow area through its side without being cut there would show up wrapped into the
    // neighbouring row.
    struct Area {
        const char *name;
        int width, height;
    };
    const Area areas[] = { { "narrow", 3, 12 }, { "low", 12, 3 } };
    for (const Area &area : areas) {
        SCOPED_TRACE(area.name);
        std::vector<Pixel> points;
        for (int y = -5; y < area.height + 5; ++y) {
            for (int x = -5; x < area.width + 5; ++x)
                points.push_back({ x, y });
        }
        for (const Pixel p : points) {
            for (const Pixel q : points) {
                const Line line { p.x, p.y, q.x, q.y };
                ASSERT_EQ(DrawOne(area.width, area.height, p.x, p.y, q.x, q.y),
                    ReferenceByWalk(line, area.width, area.height))
                    << p << " - " << q;
            }
        }
    }
}

TEST(DrawingSurfaceLine, EndsAtTheLimitsOfInt)
{
    auto row = [](int y, int width) {
        std::vector<Pixel> pixels;
        for (int x = 0; x < width; ++x)
            pixels.push_back({ x, y });
        return pixels;
    };
    auto column = [](int x, int height) {
        std::vector<Pixel> pixels;
        for (int y = 0; y < height; ++y)
            pixels.push_back({ x, y });
        return pixels;
    };
    std::vector<Pixel> diagonal;
    for (int k = 0; k < 7; ++k)
        diagonal.push_back({ k, k });

    // 13 × 7. Expected pixels worked out by hand; the crossing lines use the reference.
    const LineCase cases[] = {
        { "horizontal, rightwards", intMin, 3, intMax, 3, row(3, 13) },
        { "horizontal, leftwards", intMax, 3, intMin, 3, row(3, 13) },
        { "vertical, downwards", 6, intMin, 6, intMax, column(6, 7) },
        { "vertical, upwards", 6, intMax, 6, intMin, column(6, 7) },
        { "diagonal through the corner", intMin, intMin, intMax, intMax, diagonal },
        // The area lies just past the middle of these lines, so nearer their second row.
        { "one row down over the whole range", intMin, 2, intMax, 3, row(3, 13) },
        { "one row up over the whole range", intMin, 3, intMax, 2, row(2, 13) },
        { "the same line drawn backwards", intMax, 3, intMin, 2, row(3, 13) },
        { "outside above", intMin, -1, intMax, -1, {} },
        { "outside to the right", 13, intMin, 13, intMax, {} },
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Line line { c.x0, c.y0, c.x1, c.y1 };
        EXPECT_EQ(ReferenceByArea(line, 13, 7), Sorted(c.expected)) << "reference";
        EXPECT_EQ(DrawOne(13, 7, c.x0, c.y0, c.x1, c.y1), Sorted(c.expected));
    }

    // Lines through the middle of the area from one end of the range to the other.
    const Line crossing[] = {
        { intMin + 13, -1234567891, intMax, 1234567897 },
        { intMax, 1234567897, intMin + 13, -1234567891 },
        { -987654321, intMin + 7, 987654333, intMax },
        { 987654333, intMax, -987654321, intMin + 7 },
        { intMin + 13, intMin + 7, intMax, intMax },
        { intMin + 13, intMax, intMax, intMin + 7 },
    };
    for (const Line &line : crossing) {
        SCOPED_TRACE(testing::Message() << "line (" << line.x0 << ", " << line.y0 << ") - ("
                                        << line.x1 << ", " << line.y1 << ")");
        const std::vector<Pixel> expected = ReferenceByArea(line, 13, 7);
        EXPECT_GE(expected.size(), 7u);
        EXPECT_EQ(DrawOne(13, 7, static_cast<int>(line.x0), static_cast<int>(line.y0),
                      static_cast<int>(line.x1), static_cast<int>(line.y1)),
            expected);
    }
}

TEST(DrawingSurfaceLine, LongLinesOnEitherSideOfTheSixtyFourBitLimit)
{
    // Short lines near the area take 64-bit arithmetic, long or far ones 128-bit; the
    // switch lies at 2^29. Lines aimed through the area from ends around that distance.
    constexpr int width = 13;
    constexpr int height = 7;
    constexpr int64_t limit = int64_t { 1 } << 29;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int64_t> around(limit - 40, limit + 40);
    std::uniform_int_distribution<int> sign(0, 1);
    int crossing = 0;
    for (int k = 0; k < 400; ++k) {
        const int64_t far = sign(random) ? around(random) : -around(random);
        const int64_t across = (sign(random) ? 1 : -1) * (around(random) / (1 + k % 5));
        // One end far away, the other mirrored through a pixel inside the area; every
        // other line has its other end inside, drawn from there or towards there.
        Line line { far, across, 2 * (k % width) - far, 2 * (k % height) - across };
        if (k % 4 == 0)
            line = Line { far, across, k % width, k % height };
        if (k % 4 == 2)
            line = Line { k % width, k % height, far, across };
        if (k % 2 == 1)
            std::swap(line.x0, line.y0), std::swap(line.x1, line.y1);
        const std::vector<Pixel> expected = ReferenceByArea(line, width, height);
        crossing += !expected.empty();
        ASSERT_EQ(DrawOne(width, height, static_cast<int>(line.x0), static_cast<int>(line.y0),
                      static_cast<int>(line.x1), static_cast<int>(line.y1)),
            expected)
            << "line (" << line.x0 << ", " << line.y0 << ") - (" << line.x1 << ", " << line.y1
            << ")";
    }
    EXPECT_GT(crossing, 200);
}

TEST(DrawingSurfaceLine, AxesOfTheGraphsSpanTheArea)
{
    // The vertical axis from world y = -90 to 90 and the horizontal one to x = 500.
    DrawingSurface surface(500, 150, white);
    surface.moveTo(0, 6825);
    surface.lineTo(0, -6675);
    surface.moveTo(0, 75);
    surface.lineTo(500, 75);
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 500; ++x)
            ASSERT_EQ(surface.pixel(x, y), x == 0 || y == 75 ? black : white) << x << ", " << y;
    }
}

TEST(DrawingSurface, PixelsAreStoredAsOpaqueRgb32)
{
    DrawingSurface surface(4, 3, 0xD4D0C8);
    surface.setPenColor(0x12345678); // only the low 24 bits are a colour
    surface.moveTo(1, 2);
    surface.lineTo(3, 2);
    EXPECT_EQ(surface.penColor(), 0x345678u);
    EXPECT_EQ(surface.pixel(1, 2), 0x345678u);
    EXPECT_EQ(surface.bits()[2 * 4 + 1], 0xFF345678u);
    EXPECT_EQ(surface.bits()[2 * 4 + 2], 0xFF345678u);
    EXPECT_EQ(surface.bits()[2 * 4 + 3], 0xFFD4D0C8u);
    EXPECT_EQ(surface.bits()[0], 0xFFD4D0C8u);

    surface.clear();
    EXPECT_TRUE(std::all_of(
        surface.bits(), surface.bits() + 12, [](uint32_t pixel) { return pixel == 0xFFD4D0C8u; }));
}

TEST(DrawingSurface, DirtyRectCoversWhatChanged)
{
    DrawingSurface surface(10, 10, white);
    EXPECT_TRUE(surface.takeDirtyRect().isEmpty()) << "nothing drawn yet";

    surface.moveTo(2, 3);
    surface.lineTo(6, 5); // paints (2, 3) (3, 3) (4, 4) (5, 4)
    EXPECT_EQ(surface.takeDirtyRect(), (DirtyRect { 2, 3, 4, 2 }));
    EXPECT_TRUE(surface.takeDirtyRect().isEmpty()) << "taking it resets it";

    surface.moveTo(2, 3);
    surface.lineTo(6, 5);
    EXPECT_TRUE(surface.takeDirtyRect().isEmpty()) << "the same pixels in the same colour";

    surface.setPenColor(0xFF0000);
    surface.moveTo(9, 0);
    surface.lineTo(9, 2);
    surface.moveTo(4, 4);
    surface.lineTo(0, 4);
    EXPECT_EQ(surface.takeDirtyRect(), (DirtyRect { 1, 0, 9, 5 }));

    surface.moveTo(-50, -20);
    surface.lineTo(-50, 200);
    EXPECT_TRUE(surface.takeDirtyRect().isEmpty()) << "a line wholly outside";

    surface.moveTo(-5, 7);
    surface.lineTo(40, 7);
    EXPECT_EQ(surface.takeDirtyRect(), (DirtyRect { 0, 7, 10, 1 })) << "clipped";

    surface.clear();
    EXPECT_EQ(surface.takeDirtyRect(), (DirtyRect { 0, 0, 10, 10 }));
    surface.clear();
    EXPECT_EQ(surface.takeDirtyRect(), (DirtyRect { 0, 0, 10, 10 }))
        << "an erase always repaints the whole area";
}

} // namespace
