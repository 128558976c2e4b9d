#include "drawing_surface.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace {

// Products of two coordinate differences (each up to 2^32) need more than 64 bits.
__extension__ typedef __int128 Wide;

constexpr uint32_t opaque = 0xFF000000u;

/// numerator / denominator rounded down, for denominator > 0.
template<typename Int>
Int floorDiv(Int numerator, Int denominator)
{
    Int quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return quotient;
}

/// numerator / denominator rounded up, for denominator > 0.
template<typename Int>
Int ceilDiv(Int numerator, Int denominator)
{
    return -floorDiv(-numerator, denominator);
}

/// The steps i of a walk `start + direction × i` that land on [0, limit).
template<typename Int>
void clampToAxis(int64_t start, int direction, int limit, Int &low, Int &high)
{
    if (direction > 0) {
        low = std::max<Int>(low, -start);
        high = std::min<Int>(high, Int(limit) - 1 - start);
    } else {
        low = std::max<Int>(low, start - (Int(limit) - 1));
        high = std::min<Int>(high, start);
    }
}

/// Where the walk of a line starts and how long it is, once clipped.
struct Walk {
    int64_t first = 0; ///< the first step inside the area
    int64_t count = 0; ///< how many steps lie inside; 0 if none
    int64_t offset = 0; ///< the minor offset at the first step
    int64_t error = 0; ///< the remainder of that offset's division
};

/// The clipped walk of a line of major length n and minor length m (see drawLine), in
/// integers of type Int, which must hold 2 n (m + 1) + n and the starts' distances to the
/// area without overflow.
template<typename Int>
Walk clipWalk(int64_t majorStart, int majorDirection, int majorLimit, int64_t minorStart,
    int minorDirection, int minorLimit, Int n, Int m)
{
    const Int tieDown = minorDirection > 0 ? 1 : 0;

    // Steps whose major coordinate lies in the area, the end pixel (step n) excluded.
    Int low = 0;
    Int high = n - 1;
    clampToAxis<Int>(majorStart, majorDirection, majorLimit, low, high);

    // Offsets whose minor coordinate lies in the area, then the steps that produce them.
    Int offsetLow = 0;
    Int offsetHigh = m;
    clampToAxis<Int>(minorStart, minorDirection, minorLimit, offsetLow, offsetHigh);
    if (offsetLow > offsetHigh)
        return {};
    if (m > 0) {
        // offset(i) >= a  <=>  2 m i + n - t >= 2 n a
        low = std::max(low, ceilDiv<Int>(2 * n * offsetLow - n + tieDown, 2 * m));
        // offset(i) <= b  <=>  2 m i + n - t <= 2 n (b + 1) - 1
        high = std::min(high, floorDiv<Int>(2 * n * (offsetHigh + 1) - n + tieDown - 1, 2 * m));
    }
    if (low > high)
        return {};

    const Int numerator = 2 * m * low + n - tieDown;
    return Walk { static_cast<int64_t>(low), static_cast<int64_t>(high - low) + 1,
        static_cast<int64_t>(numerator / (2 * n)), static_cast<int64_t>(numerator % (2 * n)) };
}

} // namespace

DrawingSurface::DrawingSurface(int width, int height, uint32_t background)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_background(background & 0xFFFFFFu),
      m_bits(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
          opaque | m_background)
{
}

void DrawingSurface::setPenColor(uint32_t rgb)
{
    m_pen = rgb & 0xFFFFFFu;
}

void DrawingSurface::moveTo(int x, int y)
{
    m_penX = x;
    m_penY = y;
}

void DrawingSurface::lineTo(int x, int y)
{
    if (contains(m_penX, m_penY) && contains(x, y))
        drawInside(m_penX, m_penY, x, y);
    else
        drawLine(m_penX, m_penY, x, y);
    m_penX = x;
    m_penY = y;
}

void DrawingSurface::clear()
{
    std::fill(m_bits.begin(), m_bits.end(), opaque | m_background);
    m_dirtyLeft = 0;
    m_dirtyTop = 0;
    m_dirtyRight = m_width - 1;
    m_dirtyBottom = m_height - 1;
}

DirtyRect DrawingSurface::takeDirtyRect()
{
    DirtyRect rect;
    if (m_dirtyLeft <= m_dirtyRight && m_dirtyTop <= m_dirtyBottom) {
        rect = DirtyRect { m_dirtyLeft, m_dirtyTop, m_dirtyRight - m_dirtyLeft + 1,
            m_dirtyBottom - m_dirtyTop + 1 };
    }
    forgetChanges();
    return rect;
}

void DrawingSurface::forgetChanges()
{
    m_dirtyLeft = INT_MAX;
    m_dirtyTop = INT_MAX;
    m_dirtyRight = INT_MIN;
    m_dirtyBottom = INT_MIN;
}

// Inline: the walk of a line calls it for every pixel, over two million in a run.
inline void DrawingSurface::paint(int x, int y)
{
    uint32_t &pixel = m_bits[index(x, y)];
    const uint32_t colour = opaque | m_pen;
    // Redrawing a pixel in the colour it has is no change: a tick that redraws the whole
    // history then leaves only its newest segment to be brought to the screen.
    if (pixel == colour)
        return;
    pixel = colour;
    m_dirtyLeft = std::min(m_dirtyLeft, x);
    m_dirtyTop = std::min(m_dirtyTop, y);
    m_dirtyRight = std::max(m_dirtyRight, x);
    m_dirtyBottom = std::max(m_dirtyBottom, y);
}

// Which pixels a line covers follows the diamond rule of the platform's cosmetic lines:
// one pixel per step along the major axis (the axis of the longer difference), the start
// pixel included and the end pixel excluded. At major step i (0 <= i < n, n the major
// length, m the minor length) the minor offset is the exact m × i / n rounded to the
// nearest integer. A tie (the line passing exactly halfway between two pixels) goes to
// the pixel with the smaller coordinate, that is the upper one for a flat line and the
// left one for a steep line, whichever way the line is drawn: a line and its reverse
// cover the same pixels apart from their ends. Lines at 45° never tie.
//
// In integers: with t = 1 when the minor coordinate grows along the line and t = 0 when it
// shrinks, offset(i) = floor((2 m i + n - t) / (2 n)). The walk keeps the remainder of
// that division (the DDA's error term) and so needs no division per pixel.
//
// Clipping: the offset never decreases with i, so the steps whose pixel lies inside the
// area form one range, found by solving both axes' bounds for i. Only that range is
// walked, so a line from far outside costs no more than its visible part.
void DrawingSurface::drawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    const int64_t lengthX = dx < 0 ? -dx : dx;
    const int64_t lengthY = dy < 0 ? -dy : dy;
    if (lengthX == 0 && lengthY == 0)
        return;

    const bool flat = lengthX >= lengthY;
    const int64_t majorStart = flat ? x0 : y0;
    const int64_t minorStart = flat ? y0 : x0;
    const int majorDirection = (flat ? dx : dy) < 0 ? -1 : 1;
    const int minorDirection = (flat ? dy : dx) < 0 ? -1 : 1;
    const int majorLimit = flat ? m_width : m_height;
    const int minorLimit = flat ? m_height : m_width;
    const int64_t n = flat ? lengthX : lengthY;
    const int64_t m = flat ? lengthY : lengthX;

    // The lines of the graphs are short and start near the area, so their clipping
    // arithmetic fits in 64 bits, which spares the slow 128-bit divisions: with the start
    // and both lengths below 2^29, every product (2 n times an offset of at most m) stays
    // below 2^61.
    constexpr int64_t narrow = int64_t { 1 } << 29;
    const bool fits = n < narrow && majorStart > -narrow && majorStart < narrow
        && minorStart > -narrow && minorStart < narrow;
    const Walk walk = fits ? clipWalk<int64_t>(majorStart, majorDirection, majorLimit, minorStart,
                          minorDirection, minorLimit, n, m)
                           : clipWalk<Wide>(majorStart, majorDirection, majorLimit, minorStart,
                               minorDirection, minorLimit, n, m);

    if (m == 0) {
        // A row or a column, such as the axes of the graphs: the offset stays 0.
        paintRun(static_cast<int>(flat ? majorStart + majorDirection * walk.first : minorStart),
            static_cast<int>(flat ? minorStart : majorStart + majorDirection * walk.first),
            flat ? majorDirection : 0, flat ? 0 : majorDirection, walk.count);
        return;
    }

    int64_t offset = walk.offset;
    int64_t error = walk.error;
    const int64_t errorStep = 2 * m;
    const int64_t errorLimit = 2 * n;
    int64_t major = majorStart + majorDirection * walk.first;
    for (int64_t step = 0; step < walk.count; ++step) {
        const int64_t minor = minorStart + minorDirection * offset;
        paint(static_cast<int>(flat ? major : minor), static_cast<int>(flat ? minor : major));
        major += majorDirection;
        error += errorStep;
        if (error >= errorLimit) {
            error -= errorLimit;
            ++offset;
        }
    }
}

// count pixels from (x, y) on, one step of (stepX, stepY) apart, all inside the area.
void DrawingSurface::paintRun(int x, int y, int stepX, int stepY, int64_t count)
{
    const uint32_t colour = opaque | m_pen;
    const std::ptrdiff_t stride = stepX + static_cast<std::ptrdiff_t>(stepY) * m_width;
    auto at = static_cast<std::ptrdiff_t>(index(x, y));
    for (int64_t step = 0; step < count; ++step) {
        uint32_t &pixel = m_bits[static_cast<std::size_t>(at)];
        if (pixel != colour) {
            pixel = colour;
            m_dirtyLeft = std::min(m_dirtyLeft, x);
            m_dirtyTop = std::min(m_dirtyTop, y);
            m_dirtyRight = std::max(m_dirtyRight, x);
            m_dirtyBottom = std::max(m_dirtyBottom, y);
        }
        at += stride;
        x += stepX;
        y += stepY;
    }
}

// Most lines of the graphs lie wholly inside their area. With both ends inside, so is every
// pixel between them, and the walk is the whole line from step 0 on: offset 0, remainder
// n - t, what the clipping of drawLine finds for such a line, without its divisions and
// 128-bit set-up. Lengths and remainders stay below 2^33, so int64_t holds them.
void DrawingSurface::drawInside(int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const bool flat = std::abs(dx) >= std::abs(dy);
    const int64_t n = flat ? std::abs(dx) : std::abs(dy);
    const int64_t m = flat ? std::abs(dy) : std::abs(dx);
    const int majorStep = (flat ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (flat ? dy : dx) < 0 ? -1 : 1;
    int major = flat ? x0 : y0;
    int minor = flat ? y0 : x0;
    int64_t error = n - (minorStep > 0 ? 1 : 0);
    for (int64_t step = 0; step < n; ++step) {
        paint(flat ? major : minor, flat ? minor : major);
        major += majorStep;
        error += 2 * m;
        if (error >= 2 * n) {
            error -= 2 * n;
            minor += minorStep;
        }
    }
}
