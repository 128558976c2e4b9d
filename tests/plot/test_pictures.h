#pragma once

#include "drawing_surface.h"

#include <cstdint>
#include <string>
#include <vector>

/// FNV-1a (64 bit) over the pixels of the surfaces in turn, each pixel as its 0xRRGGBB
/// value in four little-endian bytes. Any change of any pixel changes it.
uint64_t PictureHash(const std::vector<const DrawingSurface *> &surfaces);

/// Writes the surfaces one below the other, with a grey band of `gap` rows between them, as
/// an 8-bit RGB PNG file. Returns false if the file could not be written.
bool WritePng(
    const std::string &path, const std::vector<const DrawingSurface *> &surfaces, int gap = 4);
