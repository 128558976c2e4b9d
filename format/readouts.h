#pragma once

#include <string>
#include <string_view>

// The four readouts' texts, prefix, number and unit, UTF-8: the one place that says how
// the window (and anything else that shows a run) writes them. `separator` is the decimal
// separator of the regional settings, as for the number formats.

/// "t = 12,3 s": the time in the general format.
std::string timeReadout(double t, std::string_view separator);
/// "a(t) = -3 m/s²": the acceleration in the general format.
std::string accelerationReadout(double a, std::string_view separator);
/// "v(t) = 12,30 m/s": the velocity in the fixed format with 2 decimals.
std::string velocityReadout(double v, std::string_view separator);
/// "s(t) = 0,17 m": the position in the fixed format with 2 decimals.
std::string positionReadout(double s, std::string_view separator);

/// The acceleration without its "a(t) = ", as the slider reads it out: "-3 m/s²".
std::string accelerationText(double a, std::string_view separator);
