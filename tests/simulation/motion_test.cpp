/*
 * Checks the motion model tick by tick: the values a tick stores, the order of its display calls,
 * the growth of the graph scales and the end of the run. A DrivenRun owns a started state and
 * passes it to advanceTick; where the order of calls matters, a RecordingDisplay bound to the same
 * state copies it at each call. Whole runs are also compared with Reference, which repeats the
 * arithmetic with exact Dyadic numbers and explicit rounding.
 */
#include "exact_dyadic.h"
#include "extended.h"
#include "motion_state.h"
#include "tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Records every display call with the motion state as it stood at that moment.
class RecordingDisplay : public MotionDisplay {
public:
    // Holds a full copy of the state, histories included, so later steps cannot change what was
    // recorded. At about 160 kB a copy, the long loops below clear calls before each tick.
    struct Call {
        std::string name;
        MotionState state;
    };

    // Keeps only a reference: state must outlive the display and be the same object that is passed
    // to advanceTick, or the copies would show an unrelated state.
    explicit RecordingDisplay(const MotionState &state) : m_state(state) { }

    void DrawAxes() override { record("DrawAxes"); }
    void EraseGraph(GraphArea area) override
    {
        // Indexed by the numeric value of the area, so the order here must follow the enumerators
        // of GraphArea.
        const char *names[]
            = { "EraseGraph(Position)", "EraseGraph(Velocity)", "EraseGraph(Acceleration)" };
        record(names[static_cast<int>(area)]);
    }
    void DrawCurves() override { record("DrawCurves"); }
    void ShowReadouts() override { record("ShowReadouts"); }
    void ShowCarPicture() override { record("ShowCarPicture"); }
    void MoveScenery() override { record("MoveScenery"); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const Call &call : calls)
            result.push_back(call.name);
        return result;
    }

    std::vector<Call> calls;

private:
    void record(const char *name) { calls.push_back({ name, m_state }); }
    const MotionState &m_state;
};

/// A run in progress on a state of its own, started as the "Start" button does.
struct DrivenRun {
    // The slider comes first because freshStartReset keeps a. The sign turns round: position -3
    // starts a run at a = 3.
    explicit DrivenRun(int sliderPosition)
    {
        thrustChange(state, sliderPosition);
        freshStartReset(state);
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            advanceTick(state, display);
    }
    // Does nothing if tick n is already reached. Since n stops at 501, asking for a later tick
    // would loop for ever.
    void untilTick(int n)
    {
        while (state.n < n)
            advanceTick(state, display);
    }

    // The histories make the record 160 kB: keep it off the stack.
    std::unique_ptr<MotionState> owner = std::make_unique<MotionState>();
    // Must stay declared after owner: members are initialised in order of declaration, and this
    // one dereferences the pointer.
    MotionState &state = *owner;
    NoDisplay display;
};

const std::vector<std::string> plainTick
    = { "DrawAxes", "ShowReadouts", "ShowCarPicture", "MoveScenery", "DrawCurves" };

TEST(MotionState, AllZeroAtProgramStart)
{
    auto state = std::make_unique<MotionState>();
    EXPECT_EQ(state->n, 0);
    for (double field : { state->t, state->dt, state->tPrev, state->a, state->aMax, state->dv,
             state->v, state->vMax, state->ds, state->s, state->sMax })
        EXPECT_EQ(field, 0.0);
    for (int k : { 1, 2500, 5000 }) {
        EXPECT_EQ(state->aHist[k], 0.0);
        EXPECT_EQ(state->xHist[k], 0.0);
    }
}

TEST(MotionState, FreshStartKeepsAccelerationAndWipesTheHistories)
{
    DrivenRun run(-3);
    run.ticks(40);
    // Forty ticks at a = 3 bring v to 3 × 3.9 = 11.7, past the starting vMax of 10, so that scale
    // has already grown. a = 3 cannot outgrow an aMax of 5, which is therefore changed by hand.
    run.state.aMax = 42;
    freshStartReset(run.state);

    EXPECT_EQ(run.state.n, 0);
    EXPECT_EQ(run.state.a, 3.0);
    EXPECT_EQ(run.state.aMax, 5.0);
    EXPECT_EQ(run.state.vMax, 10.0);
    EXPECT_EQ(run.state.sMax, 100.0);
    EXPECT_EQ(run.state.v, 0.0);
    EXPECT_EQ(run.state.s, 0.0);
    EXPECT_EQ(run.state.tPrev, 0.0);
    // t, dt, dv and ds stay as the last tick left them.
    EXPECT_EQ(run.state.t, 3.9);
    EXPECT_NE(run.state.ds, 0.0);
    for (int k = 1; k <= SampleHistory::capacity; ++k) {
        ASSERT_EQ(run.state.aHist[k], 0.0) << k;
        ASSERT_EQ(run.state.vHist[k], 0.0) << k;
        ASSERT_EQ(run.state.sHist[k], 0.0) << k;
        ASSERT_EQ(run.state.xHist[k], 0.0) << k;
    }
}

TEST(MotionState, ThrustIsTheNegatedSliderPosition)
{
    MotionState state;
    const struct {
        int position;
        double a;
    } cases[] = { { -10, 10.0 }, { 10, -10.0 }, { -1, 1.0 }, { 3, -3.0 } };
    for (const auto &c : cases) {
        thrustChange(state, c.position);
        EXPECT_EQ(state.a, c.a) << c.position;
    }
    // -0 and +0 compare equal, so only the sign bit tells them apart; negating a double 0.0 would
    // give -0.
    thrustChange(state, 0);
    EXPECT_FALSE(std::signbit(state.a)) << "slider in the middle gives +0, not -0";
}

TEST(MotionState, ScaleGrowsOnlyWhenStrictlyExceeded)
{
    // A scale grows to 1.5 times the magnitude of the value. In the last row the value is one step
    // of 2^-49 above 10; 1.5 times it is 15 plus 1.5 steps, a tie that goes to the even neighbour,
    // 15 plus 2 steps.
    const struct {
        const char *name;
        double value, scale;
        bool grows;
        double scaleAfter;
    } cases[] = {
        { "equal", 5.0, 5.0, false, 5.0 },
        { "equal negative", -10.0, 10.0, false, 10.0 },
        { "below", 4.0, 5.0, false, 5.0 },
        { "above", 6.0, 5.0, true, 9.0 },
        { "above negative", -10.0, 5.0, true, 15.0 },
        { "from zero", 1.0, 0.0, true, 1.5 },
        { "zero stays zero", 0.0, 0.0, false, 0.0 },
        { "just above", 10.000000000000002, 10.0, true, 15.000000000000004 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        double scale = c.scale;
        EXPECT_EQ(growScale(c.value, scale), c.grows);
        EXPECT_EQ(scale, c.scaleAfter);
    }
}

TEST(MotionState, SliderBeforeTheFirstStartGrowsTheScaleFromZero)
{
    MotionState state;
    thrustChange(state, 2);
    EXPECT_TRUE(growScale(state.a, state.aMax));
    EXPECT_EQ(state.aMax, 3.0);
    EXPECT_FALSE(growScale(state.a, state.aMax)) << "a repeated report grows it once only";
    thrustChange(state, -10);
    EXPECT_TRUE(growScale(state.a, state.aMax));
    freshStartReset(state);
    EXPECT_EQ(state.aMax, 5.0) << "Start sets the scale whatever a is";
}

TEST(Tick, WorkedExampleAtOneMetrePerSecondSquared)
{
    DrivenRun run(-1);
    // After k = tick - 1 moving steps s is 0.005 × k × (k + 2), apart from rounding: each step
    // adds v × dt with v already raised, and a / 2 × dt² on top. Tick 6 has k = 5 and gives 0.005
    // × 35 = 0.175.
    const struct {
        int tick;
        double t, v, s;
    } rows[] = {
        { 1, 0.0, 0.0, 0.0 },
        { 2, 0.1, 0.1, 0.015000000000000001 },
        { 3, 0.2, 0.2, 0.04 },
        { 4, 0.3, 0.3, 0.07499999999999998 },
        // The double nearest 0.175 lies below it, so the readout shows 0,17; plain
        // double arithmetic would give 0.17500000000000002 and 0,18.
        { 6, 0.5, 0.5, 0.175 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tick);
        run.untilTick(row.tick);
        EXPECT_EQ(run.state.t, row.t);
        EXPECT_EQ(run.state.v, row.v);
        EXPECT_EQ(run.state.s, row.s);
        EXPECT_EQ(run.state.aHist[row.tick], 1.0);
        EXPECT_EQ(run.state.vHist[row.tick], row.v);
        EXPECT_EQ(run.state.sHist[row.tick], row.s);
        EXPECT_EQ(run.state.xHist[row.tick], row.tick);
    }
    EXPECT_NE(run.state.s, 0.17500000000000002);
}

/// 0.1 as the tick holds it: the 64-bit significand nearest to 1/10, 0xCCCCCCCCCCCCCCCD ×
/// 2^-67 (the test below proves it the nearest).
Dyadic extendedTenth()
{
    return Dyadic::fromParts(false, 0xCCCCCCCCCCCCCCCDu, -67);
}

TEST(Tick, TheTimeStepIsTheExtendedValueNearestOneTenth)
{
    // 10 × c = 2^67 + 2: c × 2^-67 lies 2/10 of its last place above 1/10, within half of it.
    const uint64_t c = 0xCCCCCCCCCCCCCCCDu;
    // With its top bit set c fills all 64 bits, so its neighbours at this exponent are c - 1 and c
    // + 1. The product and sum below are exact, with no rounding that could hide a difference.
    EXPECT_EQ(c >> 63, 1u);
    EXPECT_TRUE(identical(Dyadic::fromParts(false, c, 0) * Dyadic::fromInteger(10),
        Dyadic::fromParts(false, 1, 67) + Dyadic::fromInteger(2)));
    EXPECT_TRUE(identical(extendedTenth(), Dyadic::fromParts(false, c, -67)));
}

/// The same run computed here step by step with exact dyadic rationals, each operation's
/// result rounded to 64 bits and each store to 53: an independent check of every stored
/// value of a whole run that holds on any processor.
struct Reference {
    double t = 0, tPrev = 0, dv = 0, v = 0, ds = 0, s = 0;

    static Dyadic of(double value) { return Dyadic::fromDouble(value); }
    // The order matters: dt needs the tPrev of the tick before, ds uses the v just raised, and
    // tPrev is replaced last. At n = 1 both t and dt are 0, so nothing moves.
    void tick(int n, double a)
    {
        // Rounding to 64 bits and then to 53 is not the same as rounding once to 53: a value just
        // above the middle between two doubles can land on the middle first and then go to the
        // even one.
        t = (Dyadic::fromInteger(n - 1) * extendedTenth()).extended().toDouble();
        const double dt = (of(t) - of(tPrev)).extended().toDouble();
        dv = (of(a) * of(dt)).extended().toDouble();
        v = (of(v) + of(dv)).extended().toDouble();
        // The intermediate results keep their 64 bits; only the finished ds is stored as a double.
        // Each product is rounded, so the grouping (a / 2 × dt) × dt counts too.
        const Dyadic moved = (of(v) * of(dt)).extended();
        const Dyadic half = (of(a) * of(0.5)).extended();
        const Dyadic accelerated = ((half * of(dt)).extended() * of(dt)).extended();
        ds = (moved + accelerated).extended().toDouble();
        s = (of(s) + of(ds)).extended().toDouble();
        tPrev = t;
    }
};

uint64_t bitsOf(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(Tick, WholeRunsMatchAnExactReference)
{
    for (int position = -10; position <= 10; ++position) {
        SCOPED_TRACE(position);
        DrivenRun run(position);
        Reference reference;
        for (int n = 1; n <= 501; ++n) {
            run.ticks(1);
            reference.tick(n, run.state.a);
            ASSERT_EQ(run.state.n, n);
            ASSERT_EQ(run.state.t, n == 1 ? 0.0 : (n - 1) / 10.0) << n;
            ASSERT_EQ(bitsOf(run.state.t), bitsOf(reference.t)) << n;
            // Bits, not values: the signs of zeros count too (dv is -0 when a < 0 and dt = 0).
            ASSERT_EQ(bitsOf(run.state.dv), bitsOf(reference.dv)) << n;
            ASSERT_EQ(bitsOf(run.state.v), bitsOf(reference.v)) << n;
            ASSERT_EQ(bitsOf(run.state.ds), bitsOf(reference.ds)) << n;
            ASSERT_EQ(bitsOf(run.state.s), bitsOf(reference.s)) << n;
        }
        // 500 moving steps of 0.1 s give v = 50a and s = 0.005 × 500 × 502 × a = 1255a, with a =
        // -position. The tolerance leaves room for rounding gathered along the run.
        EXPECT_NEAR(run.state.v, -position * 50.0, 1e-9);
        EXPECT_NEAR(run.state.s, -position * 1255.0, 1e-9);
    }
    // The first tick of a braking run: -0 from a × dt, then +0 for v.
    DrivenRun braking(3);
    braking.ticks(1);
    EXPECT_TRUE(std::signbit(braking.state.dv));
    EXPECT_FALSE(std::signbit(braking.state.v));
}

TEST(Tick, TheRunEndsAfterTick501)
{
    DrivenRun run(-1);
    run.untilTick(501);
    EXPECT_EQ(run.state.t, 50.0);
    const MotionState after501 = run.state;

    RecordingDisplay display(run.state);
    for (int i = 0; i < 3; ++i)
        advanceTick(run.state, display);
    EXPECT_TRUE(display.calls.empty());
    // t is worked out for the tick that would come next, 501 / 10 = 50.1, before the run is found
    // to be over. Since n stays at 501, all three ticks give 50.1 instead of climbing.
    EXPECT_EQ(run.state.t, 50.1);
    EXPECT_EQ(run.state.n, 501);
    EXPECT_EQ(run.state.v, after501.v);
    EXPECT_EQ(run.state.s, after501.s);
    EXPECT_EQ(run.state.tPrev, 50.0);
    EXPECT_EQ(run.state.vHist[502], 0.0);
}

TEST(Tick, ResumingAfterAPauseContinuesWithoutAGap)
{
    DrivenRun paused(-2);
    DrivenRun straight(-2);
    paused.ticks(30);
    // A pause is simply no ticks for a while: the next tick has the normal dt.
    paused.ticks(1);
    straight.ticks(31);
    EXPECT_EQ(paused.state.dt, straight.state.dt);
    // dt here is the difference of the stored doubles 3.0 and 2.9, which is not the double nearest
    // 0.1, hence the tolerance.
    EXPECT_NEAR(paused.state.dt, 0.1, 1e-15);
    EXPECT_EQ(paused.state.n, 31);
    EXPECT_EQ(paused.state.s, straight.state.s);
    EXPECT_EQ(paused.state.sHist[31], straight.state.sHist[31]);
    EXPECT_EQ(paused.state.sHist[30], straight.state.sHist[30]);
}

TEST(Tick, StepsRunInOrderAndFirstTickMovesNothing)
{
    DrivenRun run(-1);
    RecordingDisplay display(run.state);
    advanceTick(run.state, display);
    EXPECT_EQ(display.names(), plainTick);
    EXPECT_EQ(run.state.dt, 0.0);
    EXPECT_EQ(run.state.v, 0.0);

    // Axes come after n is counted and before the motion is integrated; the readouts
    // see the recorded sample; tPrev is remembered last.
    display.calls.clear();
    advanceTick(run.state, display);
    // v = 0.1 grows no scale, so the calls sit as in plainTick: 0 the axes, 1 the readouts, 4 the
    // curves. These references into calls hold only until it is changed again.
    const MotionState &atAxes = display.calls[0].state;
    EXPECT_EQ(atAxes.n, 2);
    EXPECT_EQ(atAxes.v, 0.0);
    EXPECT_EQ(atAxes.tPrev, 0.0);
    const MotionState &atReadouts = display.calls[1].state;
    EXPECT_EQ(atReadouts.v, 0.1);
    EXPECT_EQ(atReadouts.sHist[2], atReadouts.s);
    EXPECT_EQ(display.calls[4].state.tPrev, 0.0);
    EXPECT_EQ(run.state.tPrev, 0.1);
}

TEST(Tick, GrowingScalesEraseTheirGraphAfterTheAxes)
{
    // Tick 11 has v = 10, which only equals the scale; tick 12 exceeds it and sets 11 × 1.5 =
    // 16.5. Although |a| = 10 is above the starting aMax of 5, no tick is expected to erase the
    // acceleration graph.
    const struct {
        const char *name;
        int position;
        std::vector<std::string> firstGrowth;
        double vMaxAfter, sMaxAfter;
    } cases[] = {
        // At 10 m/s² v passes 10 at tick 12 (v = 11) before s passes 100.
        { "forwards", -10,
            { "DrawAxes", "EraseGraph(Velocity)", "ShowReadouts", "ShowCarPicture", "MoveScenery",
                "DrawCurves" },
            16.5, 100.0 },
        { "backwards", 10,
            { "DrawAxes", "EraseGraph(Velocity)", "ShowReadouts", "ShowCarPicture", "MoveScenery",
                "DrawCurves" },
            16.5, 100.0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DrivenRun run(c.position);
        RecordingDisplay display(run.state);
        // Stops at the first tick with a sixth call and keeps its calls for the checks below; the
        // limit of 501 ends the loop if no scale grows.
        while (display.calls.size() < 6 && run.state.n < 501) {
            display.calls.clear();
            advanceTick(run.state, display);
            if (display.calls.size() == 6)
                break;
            ASSERT_EQ(display.names(), plainTick);
        }
        EXPECT_EQ(run.state.n, 12);
        EXPECT_EQ(display.names(), c.firstGrowth);
        EXPECT_EQ(std::fabs(run.state.v), 11.0);
        EXPECT_EQ(run.state.vMax, c.vMaxAfter);
        EXPECT_EQ(run.state.sMax, c.sMaxAfter);
    }
}

TEST(Tick, PositionScaleGrowsWithErasureOfThePositionGraph)
{
    DrivenRun run(10);
    RecordingDisplay display(run.state);
    int erasures = 0;
    double lastSMax = run.state.sMax;
    while (run.state.n < 501) {
        display.calls.clear();
        advanceTick(run.state, display);
        const std::vector<std::string> names = display.names();
        // Searched for by name, because the velocity scale may grow in the same tick and add a
        // call of its own.
        const bool erased
            = std::find(names.begin(), names.end(), "EraseGraph(Position)") != names.end();
        if (run.state.sMax != lastSMax) {
            ++erasures;
            EXPECT_TRUE(erased) << run.state.n;
            EXPECT_EQ(run.state.sMax, (ext(-run.state.s) * 1.5).stored());
            EXPECT_EQ(names[0], "DrawAxes");
            EXPECT_EQ(names.back(), "DrawCurves");
        } else {
            EXPECT_FALSE(erased) << run.state.n;
        }
        lastSMax = run.state.sMax;
    }
    // |s| ends near 12550, and each growth from 100 multiplies the scale by a little over 1.5, so
    // about a dozen are due; more than three is a loose lower bound.
    EXPECT_GT(erasures, 3);
    EXPECT_LT(run.state.s, 0.0);
    EXPECT_GE(run.state.sMax, -run.state.s);
}

} // namespace
