/*
 * Resets, scales and records the motion's state; advanceTick calls growScale after each update of
 * v and s, then recordSample once both are final.
 */
#include "motion_state.h"

#include "extended.h"

#include <cmath>

void freshStartReset(MotionState &state)
{
    state.tPrev = 0;
    state.sMax = 100.0;
    state.vMax = 10.0;
    state.aMax = 5.0;
    state.v = 0;
    state.s = 0;
    state.n = 0;
    state.aHist.clear();
    state.vHist.clear();
    state.sHist.clear();
    state.xHist.clear();
}

void thrustChange(MotionState &state, int sliderPosition)
{
    // Negated as an integer, so the middle position gives +0 m/s², never -0.
    state.a = ext(-sliderPosition).stored();
}

bool growScale(double value, double &scale)
{
    // A NaN fails the comparison too and leaves the scale alone.
    if (!(std::fabs(value) > scale))
        return false;
    scale = (ext(std::fabs(value)) * 1.5).stored();
    return true;
}

void recordSample(MotionState &state)
{
    // Must be 1 to 5000, since sample k occupies array slot k − 1.
    const int n = state.n;
    state.aHist[n] = state.a;
    state.vHist[n] = state.v;
    state.sHist[n] = state.s;
    state.xHist[n] = ext(n).stored();
}
