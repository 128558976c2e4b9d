#include "readouts.h"

#include "number_format.h"

std::string TimeReadout(double t, std::string_view separator)
{
    return "t = " + formatGeneral(t, separator) + " s";
}

std::string AccelerationText(double a, std::string_view separator)
{
    return formatGeneral(a, separator) + " m/s\u00B2";
}

std::string AccelerationReadout(double a, std::string_view separator)
{
    return "a(t) = " + AccelerationText(a, separator);
}

std::string VelocityReadout(double v, std::string_view separator)
{
    return "v(t) = " + formatFixed(v, separator) + " m/s";
}

std::string PositionReadout(double s, std::string_view separator)
{
    return "s(t) = " + formatFixed(s, separator) + " m";
}
