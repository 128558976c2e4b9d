#pragma once

#include <limits>

/// Reals of the motion are stored as doubles, but every assignment evaluates its
/// right-hand side with a 64-bit significand (the x87 80-bit extended format) and
/// rounds to double once, when the result is stored. `Extended` carries such an
/// intermediate value: arithmetic on it stays extended, and it never turns back into a
/// double on its own, so every store has to go through `stored()`.
///
/// Usage: `state.v = (ext(state.v) + state.dv).stored();`
static_assert(std::numeric_limits<long double>::digits == 64,
    "The motion arithmetic needs long double to be the x87 80-bit extended format "
    "(64-bit significand), as g++ provides on x86-64.");

class Extended {
public:
    constexpr Extended(double value) : m_value(value) { }
    constexpr Extended(int value) : m_value(value) { }
    constexpr explicit Extended(long double value) : m_value(value) { }

    /// The one rounding to double, to nearest with ties to even.
    constexpr double stored() const { return static_cast<double>(m_value); }
    constexpr long double value() const { return m_value; }

    friend constexpr Extended operator+(Extended a, Extended b)
    {
        return Extended(a.m_value + b.m_value);
    }
    friend constexpr Extended operator-(Extended a, Extended b)
    {
        return Extended(a.m_value - b.m_value);
    }
    friend constexpr Extended operator*(Extended a, Extended b)
    {
        return Extended(a.m_value * b.m_value);
    }
    friend constexpr Extended operator/(Extended a, Extended b)
    {
        return Extended(a.m_value / b.m_value);
    }
    friend constexpr Extended operator-(Extended a) { return Extended(-a.m_value); }

private:
    long double m_value;
};

/// Starts an extended evaluation from a stored value.
constexpr Extended ext(double value)
{
    return Extended(value);
}
constexpr Extended ext(int value)
{
    return Extended(value);
}
