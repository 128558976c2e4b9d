#pragma once

#include "drawing_surface.h"
#include "extended.h"

#include <cstdint>

/// How world coordinates (reals) land on the pixels of a plot area: world x = 0 on column
/// `OriginX`, world y = 0 on row `OriginY`, `ScaleX` and `ScaleY` pixels per world unit.
/// World y grows upwards, pixel rows downwards.
struct PlotMapping {
    int32_t OriginX; ///< pixel column of world x = 0
    int32_t OriginY; ///< pixel row of world y = 0
    int32_t ScaleX; ///< pixels per world unit along x
    int32_t ScaleY; ///< pixels per world unit along y
};

/// The module's mapping, for the functions below that take none. All zero at program start.
/// The window and the digest keep a mapping of their own and pass it. GUI thread only.
extern PlotMapping Mapping;

/// A pixel position, relative to a plot area's top-left corner.
struct PixelPoint {
    int32_t x;
    int32_t y;

    friend bool operator==(const PixelPoint &, const PixelPoint &) = default;
};

/// `value` rounded to the nearest integer, ties to the even one (2.5 -> 2, -0.5 -> 0),
/// straight from its extended form (no rounding to double first). Values beyond the
/// int32 range give its nearest end; NaN gives 0.
int32_t RoundToInt32(Extended value);

/// The pixel of world point (x, y) under `Mapping`:
/// (round(ScaleX × x + OriginX), round(OriginY − ScaleY × y)), each evaluated with a
/// 64-bit significand and rounded by `RoundToInt32`.
PixelPoint WorldToPixel(const PlotMapping &mapping, double x, double y);
/// The same under the module's `Mapping`.
PixelPoint WorldToPixel(double x, double y);

/// The same pixel computed by `Extended` step by step, as the expressions above read; for
/// checks and measurements (`WorldToPixel` takes a shorter road for the values of a graph).
PixelPoint WorldToPixelByExtended(const PlotMapping &mapping, double x, double y);
PixelPoint WorldToPixelByExtended(double x, double y);

/// Draws a line in `colour` (0xRRGGBB) from world point (x1, y1) to (x2, y2) on `area`:
/// maps both ends, sets the pen colour, moves to the first end and draws to the second.
/// The pixel of the second end is not painted; the line is clipped to the area.
void DrawLine(DrawingSurface &area, const PlotMapping &mapping, uint32_t colour, double x1,
    double y1, double x2, double y2);
/// The same under the module's `Mapping`.
void DrawLine(DrawingSurface &area, uint32_t colour, double x1, double y1, double x2, double y2);
