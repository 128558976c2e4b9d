#include "tick.h"

#include "extended.h"

namespace {

// 0.1 held in the extended format: 0xCCCCCCCCCCCCCCCD × 2^−67, the 64-bit significand
// nearest to 1/10 (2/10 of its last place above it). n × this rounds to the double nearest
// n / 10 for every n of a run, which the double 0.1 would not (it is off from n = 3 on).
constexpr Extended timeStep = Extended::finite(false, -4, 0xCCCCCCCCCCCCCCCDu);

} // namespace

void advanceTick(MotionState &state, MotionDisplay &display)
{
    state.t = (ext(state.n) * timeStep).stored();
    if (state.t > runDuration)
        return;
    state.n = state.n + 1;

    display.DrawAxes();

    // The first tick after a fresh start has t = tPrev = 0, hence dt = 0: nothing moves.
    state.dt = (ext(state.t) - state.tPrev).stored();
    state.dv = (ext(state.a) * state.dt).stored();
    state.v = (ext(state.v) + state.dv).stored();
    if (growScale(state.v, state.vMax))
        display.EraseGraph(GraphArea::Velocity);

    // The position advances with the velocity already updated above.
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
