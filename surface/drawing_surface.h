#pragma once

#include <climits>
#include <cstdint>
#include <vector>

/// A rectangle of pixels in area-relative coordinates; empty when width or height is 0.
struct DirtyRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const DirtyRect &, const DirtyRect &) = default;
};

/// The drawing surface of one plot area: a pixel buffer with a pen that moves to a pixel
/// and draws one-pixel-wide solid lines in copy mode, clipped to the area.
///
/// Coordinates are area-relative pixels, (0, 0) in the top-left corner, and may lie
/// anywhere in the int range: a line is clipped to the area without walking the pixels
/// outside it. Colours are 0xRRGGBB.
///
/// The surface remembers the rectangle of pixels that changed since the last
/// `takeDirtyRect()`, so whoever shows it on screen can repaint just that part.
///
/// Not thread-safe; the surface is drawn on and read from the GUI thread only.
class DrawingSurface {
public:
    /// A width × height area filled with `background` (0xRRGGBB), pen black at (0, 0).
    /// Negative sizes count as 0.
    explicit DrawingSurface(int width, int height, uint32_t background);

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t background() const { return m_background; }

    uint32_t penColor() const { return m_pen; }
    /// Sets the colour of the lines drawn from now on (0xRRGGBB; higher bits are ignored).
    void setPenColor(uint32_t rgb);

    int penX() const { return m_penX; }
    int penY() const { return m_penY; }
    /// Moves the pen to pixel (x, y) without painting.
    void moveTo(int x, int y);
    /// Draws a line from the pen to pixel (x, y) and leaves the pen there. The start
    /// pixel is painted, the end pixel is not, so a chain of line-tos paints every
    /// joint once and a line to the pen's own position paints nothing.
    void lineTo(int x, int y);

    /// Fills the whole area with the background and marks all of it as changed.
    void clear();

    /// The colour of pixel (x, y) as 0xRRGGBB; (x, y) must lie inside the area.
    uint32_t pixel(int x, int y) const { return m_bits[index(x, y)] & 0xFFFFFFu; }
    /// The pixels row by row, `width()` per row, each 0xFFRRGGBB (the layout of
    /// QImage::Format_RGB32). Valid as long as the surface lives.
    const uint32_t *bits() const { return m_bits.data(); }

    /// The bounding rectangle of the pixels that changed since the previous call or since
    /// the surface was made (empty if none), and starts collecting afresh. Painting a
    /// pixel in the colour it already has is no change.
    DirtyRect takeDirtyRect();

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width)
            + static_cast<std::size_t>(x);
    }
    bool contains(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    void paint(int x, int y);
    void forgetChanges();
    void drawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void drawInside(int x0, int y0, int x1, int y1);
    void paintRun(int x, int y, int stepX, int stepY, int64_t count);

    int m_width;
    int m_height;
    uint32_t m_background;
    uint32_t m_pen = 0;
    int m_penX = 0;
    int m_penY = 0;
    std::vector<uint32_t> m_bits;

    // Bounds of the changed pixels, inclusive; while nothing changed they stand inverted
    // at the ends of the int range, so that the first change sets all four.
    int m_dirtyLeft = INT_MAX;
    int m_dirtyTop = INT_MAX;
    int m_dirtyRight = INT_MIN;
    int m_dirtyBottom = INT_MIN;
};
