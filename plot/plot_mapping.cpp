#include "plot_mapping.h"

#include <cmath>

PlotMapping Mapping = { 0, 0, 0, 0 };

int32_t RoundToInt32(Extended value)
{
    const long double x = value.value();
    if (std::isnan(x))
        return 0;
    if (x <= static_cast<long double>(INT32_MIN))
        return INT32_MIN;
    if (x >= static_cast<long double>(INT32_MAX))
        return INT32_MAX;
    // Within the int32 range the extended value converts straight to the nearest integer,
    // ties to even, in the rounding mode every thread starts with and this program never
    // changes. (The library's nearbyint would do the same but saves and restores the
    // floating-point environment on every call, and a conversion towards zero reloads the
    // control word twice; either made rounding a large part of the cost of drawing a tick.)
    return static_cast<int32_t>(std::lrint(x));
}

PixelPoint WorldToPixel(double x, double y)
{
    const Extended px = ext(Mapping.ScaleX) * x + Mapping.OriginX;
    const Extended py = ext(Mapping.OriginY) - ext(Mapping.ScaleY) * y;
    return PixelPoint { RoundToInt32(px), RoundToInt32(py) };
}

void DrawLine(DrawingSurface &area, uint32_t colour, double x1, double y1, double x2, double y2)
{
    const PixelPoint from = WorldToPixel(x1, y1);
    const PixelPoint to = WorldToPixel(x2, y2);
    area.setPenColor(colour);
    area.moveTo(from.x, from.y);
    area.lineTo(to.x, to.y);
}
