#include "readouts.h"

#include "number_format.h"

std::string timeReadout(double t, std::string_view separator)
{
    return "t = " + formatGeneral(t, separator) + " s";
}

std::string accelerationText(double a, std::string_view separator)
{
    return formatGeneral(a, separator) + " m/s\u00B2";
}

std::string accelerationReadout(double a, std::string_view separator)
{
    return "a(t) = " + accelerationText(a, separator);
}

std::string velocityReadout(double v, std::string_view separator)
{
    return "v(t) = " + formatFixed(v, separator) + " m/s";
}

std::string positionReadout(double s, std::string_view separator)
{
    return "s(t) = " + formatFixed(s, separator) + " m";
}
