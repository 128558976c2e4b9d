#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A colour as 0xRRGGBB, as the drawing surfaces take it.
using Colour = uint32_t;

/// A font by the families to try, first one found wins, and its character height in
/// logical pixels.
struct Font {
    std::vector<std::string> families;
    int pixelSize = 0;

    friend bool operator==(const Font &, const Font &) = default;
};

/// A picture of whole pixels, row by row from the top, each 0xRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
