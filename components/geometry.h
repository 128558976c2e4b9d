#pragma once

/// Positions and sizes of the component layer, in logical pixels: the window's own units at
/// 100 %, whatever the screen's scale factor or the projector zoom.
struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point &, const Point &) = default;
};

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size &, const Size &) = default;
};

/// A rectangle by its top-left corner and its size; `right()` and `bottom()` are the first
/// column and row beyond it.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool contains(Point p) const
    {
        return p.x >= left && p.x < right() && p.y >= top && p.y < bottom();
    }
    /// The smallest rectangle holding both; an empty one counts as nothing.
    Rect united(const Rect &other) const;

    friend bool operator==(const Rect &, const Rect &) = default;
};

inline Rect Rect::united(const Rect &other) const
{
    if (width <= 0 || height <= 0)
        return other;
    if (other.width <= 0 || other.height <= 0)
        return *this;
    const int l = left < other.left ? left : other.left;
    const int t = top < other.top ? top : other.top;
    const int r = right() > other.right() ? right() : other.right();
    const int b = bottom() > other.bottom() ? bottom() : other.bottom();
    return Rect { l, t, r - l, b - t };
}
