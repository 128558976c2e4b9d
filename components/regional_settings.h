#pragma once

#include <string>
#include <string_view>

/// The decimal separator of the user's regional settings (UTF-8): always one character,
/// the full stop when the settings give none or more than one.
///
/// The settings are read on first use and kept until `reloadRegionalSettings()`; the form
/// reloads them whenever the platform announces a change. Texts already shown keep their
/// separator until they are next written. For the user-interface thread only.
std::string decimalSeparator();

/// Reads the regional settings again, so that later calls of `decimalSeparator()` follow
/// a change.
void reloadRegionalSettings();

/// The separator the settings give, `reading` (UTF-8), if it is one character; the full stop
/// otherwise (nothing, more than one character, or no valid UTF-8).
std::string usableDecimalSeparator(std::string_view reading);

/// The port: the platform's own reading of the decimal separator of the user's settings
/// (UTF-8), as it gives it. Each back end defines it; the face keeps and checks what it reads.
std::string readDecimalSeparator();
