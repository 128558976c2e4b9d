#pragma once

// For comparison only: the extended arithmetic as it was done before it became portable,
// on the x87 unit through g++'s long double (x86 only), with the tick's motion and the
// mapping's rounding written against it. The benchmarks run it next to the program's own
// integer form in the same binary.

#include "motion_state.h"
#include "plot_mapping.h"
#include "tick.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define BEWEGUNGEN_BENCH_X87 1

namespace x87 {

class Extended {
public:
    constexpr Extended(double value) : m_value(value) { }
    constexpr Extended(int value) : m_value(value) { }
    constexpr explicit Extended(long double value) : m_value(value) { }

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

private:
    long double m_value;
};

constexpr Extended ext(double value)
{
    return Extended(value);
}
constexpr Extended ext(int value)
{
    return Extended(value);
}

/// The tick's motion as it was, step for step, with the same display calls.
// Out of line, as the library's is to its callers.
[[gnu::noinline]] inline void advanceTick(MotionState &state, MotionDisplay &display)
{
    state.t = (ext(state.n) * Extended(0.1L)).stored();
    if (state.t > runDuration)
        return;
    state.n = state.n + 1;
    display.DrawAxes();
    state.dt = (ext(state.t) - state.tPrev).stored();
    state.dv = (ext(state.a) * state.dt).stored();
    state.v = (ext(state.v) + state.dv).stored();
    if (growScale(state.v, state.vMax))
        display.EraseGraph(GraphArea::Velocity);
    state.ds = (ext(state.v) * state.dt + (ext(state.a) * 0.5 * state.dt) * state.dt).stored();
    state.s = (ext(state.s) + state.ds).stored();
    if (growScale(state.s, state.sMax))
        display.EraseGraph(GraphArea::Position);
    recordSample(state);
    display.ShowReadouts();
    display.ShowCarPicture();
    display.MoveScenery();
    display.DrawCurves();
    state.tPrev = state.t;
}

/// The mapping's rounding as it was: lrint is the one fistp with -fno-math-errno.
inline int32_t RoundToInt32(Extended value)
{
    const long double x = value.value();
    if (std::isnan(x))
        return 0;
    if (x <= static_cast<long double>(INT32_MIN))
        return INT32_MIN;
    if (x >= static_cast<long double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(std::lrint(x));
}

[[gnu::noinline]] inline PixelPoint WorldToPixel(double x, double y)
{
    const Extended px = ext(Mapping.ScaleX) * x + Mapping.OriginX;
    const Extended py = ext(Mapping.OriginY) - ext(Mapping.ScaleY) * y;
    return PixelPoint { RoundToInt32(px), RoundToInt32(py) };
}

} // namespace x87

#else
#define BEWEGUNGEN_BENCH_X87 0
#endif
