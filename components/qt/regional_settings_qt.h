#pragma once

#include <QString>

namespace qt {

/// The decimal separator of the user's regional settings: always one character, the full stop
/// when the settings give none or more than one.
///
/// The settings are read on first use and kept until reloadRegionalSettings(). On Linux they come
/// from the environment as the C library takes them: the first non-empty one of LC_ALL,
/// LC_NUMERIC and LANG, such as "de_DE.UTF-8"; "C", "POSIX", nothing or an unknown locale give
/// the full stop. For the user-interface thread only.
QString decimalSeparator();

/// Reads the regional settings again, so that later calls of decimalSeparator() follow a change.
/// Texts already shown keep their separator until they are next written. The window calls this
/// whenever the platform announces a change of the settings (QEvent::LocaleChange).
void reloadRegionalSettings();

} // namespace qt
