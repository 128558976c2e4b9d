#pragma once

#include "appearance.h"

#include <string_view>

/// Puts a text (UTF-8) on the system's clipboard.
void copyTextToClipboard(std::string_view text);
/// Puts a picture on the system's clipboard, pixel for pixel.
void copyPictureToClipboard(const Picture &picture);
