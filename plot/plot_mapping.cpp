#include "plot_mapping.h"

#include <cfloat>
#include <cmath>

PlotMapping Mapping = { 0, 0, 0, 0 };

int32_t RoundToInt32(Extended value)
{
    if (value.isNaN() || value.isZero())
        return 0;
    const bool negative = value.isNegative();
    // From 2^31 on, the value lies at or beyond either end (−2^31 is the bottom itself).
    if (value.isInfinite() || value.exponent() >= 31)
        return negative ? INT32_MIN : INT32_MAX;
    // Below 1/2 it rounds to 0.
    if (value.exponent() < -1)
        return 0;
    // The integer part and the fraction, its first bit on top: the leading bit stands at
    // 2^exponent, so 63 − exponent (33 … 64) bits of the significand are fraction.
    const uint64_t significand = value.significand();
    const int fractionBits = 63 - value.exponent();
    uint64_t integer = fractionBits == 64 ? 0 : significand >> fractionBits;
    const uint64_t fraction = significand << (64 - fractionBits);
    constexpr uint64_t half = uint64_t { 1 } << 63;
    if (fraction > half || (fraction == half && (integer & 1) != 0))
        ++integer;
    // integer ≤ 2^31 here: 2^31 itself only past the top, which holds INT32_MAX.
    if (negative)
        return static_cast<int32_t>(-static_cast<int64_t>(integer));
    return integer > INT32_MAX ? INT32_MAX : static_cast<int32_t>(integer);
}

/// The mapping by `Extended` alone, the definition `WorldToPixel` keeps to.
PixelPoint WorldToPixelByExtended(const PlotMapping &mapping, double x, double y)
{
    return PixelPoint { RoundToInt32(ext(mapping.ScaleX) * x + mapping.OriginX),
        RoundToInt32(ext(mapping.OriginY) - ext(mapping.ScaleY) * y) };
}

PixelPoint WorldToPixelByExtended(double x, double y)
{
    return WorldToPixelByExtended(Mapping, x, y);
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

namespace {

/// The x87 unit's own rounding to the nearest integer: lrint is its one fistp here, in the
/// rounding mode every thread starts with (to nearest, ties to even), which this program
/// never changes.
int32_t RoundToInt32(long double x)
{
    if (std::isnan(x))
        return 0;
    if (x <= static_cast<long double>(INT32_MIN))
        return INT32_MIN;
    if (x >= static_cast<long double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(std::lrint(x));
}

} // namespace

// Where long double is the x87 format, the x87 unit computes the same expressions with the
// same 64-bit roundings in a few instructions: a run's graphs map some 750 000 values, and
// `Extended` in integers takes about five times as long for them (bench/README.md). The tests
// hold this to `WorldToPixelByExtended` and both to the exact value.
PixelPoint WorldToPixel(const PlotMapping &mapping, double x, double y)
{
    const long double px = static_cast<long double>(mapping.ScaleX) * x + mapping.OriginX;
    const long double py
        = static_cast<long double>(mapping.OriginY) - static_cast<long double>(mapping.ScaleY) * y;
    return PixelPoint { RoundToInt32(px), RoundToInt32(py) };
}

#else

PixelPoint WorldToPixel(const PlotMapping &mapping, double x, double y)
{
    return WorldToPixelByExtended(mapping, x, y);
}

#endif

PixelPoint WorldToPixel(double x, double y)
{
    return WorldToPixel(Mapping, x, y);
}

void DrawLine(DrawingSurface &area, uint32_t colour, double x1, double y1, double x2, double y2)
{
    DrawLine(area, Mapping, colour, x1, y1, x2, y2);
}

void DrawLine(DrawingSurface &area, const PlotMapping &mapping, uint32_t colour, double x1,
    double y1, double x2, double y2)
{
    const PixelPoint from = WorldToPixel(mapping, x1, y1);
    const PixelPoint to = WorldToPixel(mapping, x2, y2);
    area.setPenColor(colour);
    area.moveTo(from.x, from.y);
    area.lineTo(to.x, to.y);
}
