#pragma once

#include <string>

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
