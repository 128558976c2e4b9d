#include "motion_graphs.h"
#include "motion_state.h"
#include "plot_mapping.h"
#include "test_pictures.h"
#include "tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t buttonFace = 0xF0F0F0;
constexpr uint32_t black = 0x000000;
constexpr uint32_t red = 0xFF0000;

/// A run rendered into three 500 × 150 surfaces, driven as the window drives it.
struct RenderedRun {
    /// Presses "Start" with the slider at `sliderPosition`.
    explicit RenderedRun(int sliderPosition)
    {
        thrustChange(*state, sliderPosition);
        freshStartReset(*state);
        // A fresh start repaints the whole window, which erases all three graphs.
        position.clear();
        velocity.clear();
        acceleration.clear();
    }

    void tick() { advanceTick(*state, display); }
    void untilTick(int n)
    {
        while (state->n < n)
            tick();
    }
    /// What the slider handler does with a new position during a run.
    void moveSlider(int position)
    {
        thrustChange(*state, position);
        if (growScale(state->a, state->aMax))
            display.EraseGraph(GraphArea::Acceleration);
    }
    std::vector<const DrawingSurface *> all() const
    {
        return { &position, &velocity, &acceleration };
    }
    bool writePicture(const std::string &name) const
    {
        return WritePng(std::string(PLOT_PICTURE_DIR) + "/" + name + ".png", all());
    }

    DrawingSurface position { 500, 150, buttonFace };
    DrawingSurface velocity { 500, 150, buttonFace };
    DrawingSurface acceleration { 500, 150, buttonFace };
    // The histories make the record 160 kB: keep it off the stack.
    std::unique_ptr<MotionState> state = std::make_unique<MotionState>();
    GraphDisplay display { MotionGraphs { position, velocity, acceleration }, *state };
};

/// Checks every pixel of `surface` against the colour `expected` gives for it.
void ExpectPicture(const DrawingSurface &surface, const std::function<uint32_t(int, int)> &expected)
{
    int wrong = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) != expected(x, y) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << surface.pixel(x, y) << ", expected " << expected(x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

int CountColour(const DrawingSurface &surface, uint32_t colour)
{
    int count = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x)
            count += surface.pixel(x, y) == colour;
    }
    return count;
}

uint32_t AxesOnly(int x, int y)
{
    return x == 0 || y == 75 ? black : buttonFace;
}

class MotionGraphsTest : public testing::Test {
protected:
    void SetUp() override { m_saved = Mapping; }
    void TearDown() override { Mapping = m_saved; }

private:
    PlotMapping m_saved {};
};

TEST_F(MotionGraphsTest, FirstTickShowsOnlyTheAxes)
{
    RenderedRun run(-1);
    run.tick();
    ASSERT_EQ(run.state->n, 1);
    EXPECT_EQ(Mapping.OriginX, 0);
    EXPECT_EQ(Mapping.OriginY, 75);
    EXPECT_EQ(Mapping.ScaleX, 1);
    EXPECT_EQ(Mapping.ScaleY, 75);
    for (const DrawingSurface *surface : run.all())
        ExpectPicture(*surface, AxesOnly);
}

TEST_F(MotionGraphsTest, OriginFollowsTheHeightOfThePositionGraph)
{
    // Half the height, ties to even: 75 for the real areas, 2 for a height of 5.
    DrawingSurface small1(8, 5, buttonFace), small2(8, 5, buttonFace), small3(8, 5, buttonFace);
    MotionGraphs graphs { small1, small2, small3 };
    DrawAxes(graphs);
    EXPECT_EQ(Mapping.OriginY, 2);
    ExpectPicture(small3, [](int x, int y) { return x == 0 || y == 2 ? black : buttonFace; });
}

TEST_F(MotionGraphsTest, ConstantAccelerationRun)
{
    RenderedRun run(-1); // a = 1 m/s²
    run.untilTick(21);
    // a / aMax = 1/5, so y = 0.2, 15 pixels above the axis: row 60 from sample 1 to sample
    // 20; the newest sample's pixel (21, 60) is the end of the last segment, left unpainted.
    ExpectPicture(run.acceleration, [](int x, int y) {
        if (y == 60 && x >= 1 && x <= 20)
            return red;
        return AxesOnly(x, y);
    });
    // v = 1.9 and 2.0 m/s at ticks 20 and 21, v / vMax 0.19 and 0.2: rows 61 and 60.
    EXPECT_EQ(run.velocity.pixel(20, 61), red);
    EXPECT_EQ(run.velocity.pixel(21, 60), buttonFace);
    EXPECT_EQ(run.velocity.pixel(1, 75), red) << "v = 0 at tick 1 lies on the axis";
    for (int y = 0; y < 150; ++y) {
        EXPECT_NE(run.position.pixel(21, y), red);
        EXPECT_NE(run.velocity.pixel(21, y), red);
    }
    // s grows from 0 to 2.2 m of 100: the parabola stays within 2 rows of the axis.
    for (int x = 1; x <= 20; ++x)
        EXPECT_TRUE(run.position.pixel(x, 75) == red || run.position.pixel(x, 74) == red) << x;

    // Each tick draws everything again, but only the newest segment changes pixels, so
    // only that has to reach the screen.
    run.acceleration.takeDirtyRect();
    run.tick();
    EXPECT_EQ(run.acceleration.takeDirtyRect(), (DirtyRect { 21, 60, 1, 1 }));
}

TEST_F(MotionGraphsTest, GraphErasedWhenItsScaleGrewShowsCurveWithoutAxes)
{
    struct Case {
        const char *name;
        GraphArea area;
        double MotionState::*scale;
        int tick; // when the scale first grows in a run at a = 1 m/s²
    };
    const Case cases[] = {
        { "velocity", GraphArea::Velocity, &MotionState::vMax, 102 },
        { "position", GraphArea::Position, &MotionState::sMax, 142 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RenderedRun run(-1);
        const double startScale = (*run.state).*c.scale;
        while ((*run.state).*c.scale == startScale && run.state->n < 501)
            run.tick();
        EXPECT_EQ(run.state->n, c.tick);
        const DrawingSurface &erased = run.display.graphs().area(c.area);
        EXPECT_EQ(CountColour(erased, black), 0) << "no axes";
        EXPECT_GT(CountColour(erased, red), c.tick - 2) << "the whole curve";
        for (const DrawingSurface *other : run.all()) {
            if (other != &erased) {
                EXPECT_EQ(other->pixel(0, 0), black);
            }
        }
        run.writePicture(std::string("erased_") + c.name);

        run.tick();
        EXPECT_EQ(erased.pixel(0, 0), black) << "axes back on the next tick";
        EXPECT_EQ(erased.pixel(499, 75), black);
    }
}

TEST_F(MotionGraphsTest, SliderGrowingTheScaleErasesTheAccelerationGraphAtOnce)
{
    RenderedRun run(-1);
    run.untilTick(10);
    const uint64_t before = PictureHash({ &run.position, &run.velocity });
    run.moveSlider(-8); // a = 8 m/s² outgrows aMax = 5
    EXPECT_EQ(run.state->aMax, 12.0);
    ExpectPicture(run.acceleration, [](int, int) { return buttonFace; });
    EXPECT_EQ(PictureHash({ &run.position, &run.velocity }), before);

    run.tick();
    // Samples 1 to 10 at 1/12 (row 68.75 -> 69), sample 11 at 8/12 (row 25): the last
    // segment is steep, one pixel per row from 69 up to 26, and crosses to column 11
    // at its middle row, 47, where the tie goes to the left.
    ExpectPicture(run.acceleration, [](int x, int y) {
        if ((y == 69 && x >= 1 && x <= 10) || (x == 10 && y >= 47 && y <= 69)
            || (x == 11 && y >= 26 && y <= 46))
            return red;
        return AxesOnly(x, y);
    });
    run.writePicture("slider_growth");
}

TEST_F(MotionGraphsTest, AccelerationBeyondItsScaleIsClippedAway)
{
    // Start with the slider at the top: a = 10 m/s², but Start sets aMax to 5, so the
    // acceleration sits at y = 2, far above the area.
    RenderedRun run(-10);
    run.untilTick(30);
    ExpectPicture(run.acceleration, AxesOnly);
    EXPECT_GT(CountColour(run.velocity, red), 28);
}

TEST_F(MotionGraphsTest, CurvesAreTheirSegmentsDrawnOneByOne)
{
    // DrawCurves against DrawLine called for each segment in turn, as the curves are
    // defined: the same pixels, the same changed rectangle, the pen left at the same place,
    // on surfaces that hold the run's earlier drawing and on empty ones.
    struct Case {
        const char *name;
        int slider; // before Start
        int laterSlider; // from tick 200 on
        int tick;
    };
    const Case cases[] = {
        { "a = 1, early", -1, -1, 3 },
        { "a = 3, whole run", -3, -3, 501 },
        { "a = 1, then -3: s turns, v falls", -1, 3, 420 },
        { "a = -2: curves below the axis", 2, 2, 300 },
        { "a = 10 beyond its scale, clipped", -10, -10, 150 },
        { "a = 1, then 8: scale grows", -1, -8, 260 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RenderedRun run(c.slider);
        run.untilTick(std::min(c.tick, 199));
        if (c.tick >= 200) {
            run.moveSlider(c.laterSlider);
            run.untilTick(c.tick);
        }
        const MotionState &state = *run.state;
        const DrawingSurface empty { 500, 150, buttonFace };
        for (const bool drawnOn : { true, false }) {
            SCOPED_TRACE(drawnOn ? "on the run's surfaces" : "on empty surfaces");
            DrawingSurface curves[] = { drawnOn ? run.position : empty,
                drawnOn ? run.velocity : empty, drawnOn ? run.acceleration : empty };
            DrawingSurface segments[] = { curves[0], curves[1], curves[2] };
            for (DrawingSurface &surface : curves)
                surface.takeDirtyRect();
            for (DrawingSurface &surface : segments)
                surface.takeDirtyRect();

            MotionGraphs graphs { curves[0], curves[1], curves[2] };
            DrawCurves(graphs, state);
            for (int i = 1; i <= state.n - 1; ++i) {
                DrawLine(segments[0], red, state.xHist[i], state.sHist[i] / state.sMax,
                    state.xHist[i + 1], state.sHist[i + 1] / state.sMax);
                DrawLine(segments[1], red, state.xHist[i], state.vHist[i] / state.vMax,
                    state.xHist[i + 1], state.vHist[i + 1] / state.vMax);
                DrawLine(segments[2], red, state.xHist[i], state.aHist[i] / state.aMax,
                    state.xHist[i + 1], state.aHist[i + 1] / state.aMax);
            }
            int curvePixels = 0;
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE(k);
                EXPECT_EQ(PictureHash({ &curves[k] }), PictureHash({ &segments[k] }));
                EXPECT_EQ(curves[k].takeDirtyRect(), segments[k].takeDirtyRect());
                EXPECT_EQ(curves[k].penX(), segments[k].penX());
                EXPECT_EQ(curves[k].penY(), segments[k].penY());
                EXPECT_EQ(curves[k].penColor(), segments[k].penColor());
                curvePixels += CountColour(curves[k], red);
            }
            EXPECT_GT(curvePixels, c.tick - 2) << "the case draws a curve";
        }
    }
}

TEST_F(MotionGraphsTest, CurvesFollowEveryChangeOfTheirSamplesAndMapping)
{
    // The curves' pixels are kept from one drawing to the next; whatever changed in
    // between must show at once: two runs drawn in turns (other values at the same
    // samples, the same scales), and the mapping moved between two drawings. Each drawing
    // is checked against DrawLine segment by segment on an empty surface.
    const auto expectSegments = [](const MotionState &state) {
        const DrawingSurface empty { 500, 150, buttonFace };
        DrawingSurface curves[] = { empty, empty, empty };
        DrawingSurface segments[] = { empty, empty, empty };
        MotionGraphs graphs { curves[0], curves[1], curves[2] };
        DrawCurves(graphs, state);
        for (int i = 1; i <= state.n - 1; ++i) {
            DrawLine(segments[0], red, state.xHist[i], state.sHist[i] / state.sMax,
                state.xHist[i + 1], state.sHist[i + 1] / state.sMax);
            DrawLine(segments[1], red, state.xHist[i], state.vHist[i] / state.vMax,
                state.xHist[i + 1], state.vHist[i + 1] / state.vMax);
            DrawLine(segments[2], red, state.xHist[i], state.aHist[i] / state.aMax,
                state.xHist[i + 1], state.aHist[i + 1] / state.aMax);
        }
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(PictureHash({ &curves[k] }), PictureHash({ &segments[k] }));
        }
    };
    struct Case {
        const char *name;
        std::function<void(RenderedRun &, RenderedRun &)> between;
    };
    const Case cases[] = {
        { "two runs in turns", [](RenderedRun &, RenderedRun &) {} },
        { "the mapping moved",
            [](RenderedRun &, RenderedRun &) {
                Mapping.OriginY += 7;
                Mapping.ScaleY = 60;
            } },
        { "one run started afresh",
            [](RenderedRun &first, RenderedRun &) {
                thrustChange(*first.state, 4);
                freshStartReset(*first.state);
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RenderedRun rising(-2);
        RenderedRun falling(5);
        for (int tick = 1; tick <= 120; ++tick) {
            rising.tick();
            falling.tick();
            if (tick % 10 == 1) {
                expectSegments(*rising.state);
                expectSegments(*falling.state);
            }
            if (tick == 60) {
                c.between(rising, falling);
                expectSegments(*rising.state);
                expectSegments(*falling.state);
            }
            if (testing::Test::HasFailure())
                return;
        }
    }
}

TEST_F(MotionGraphsTest, WholeRunPicture)
{
    // a = 1 m/s² for 250 ticks, then the slider to 3 (a = -3 m/s², within aMax), until the
    // run ends on its own after tick 501.
    RenderedRun run(-1);
    run.untilTick(250);
    run.moveSlider(3);
    EXPECT_EQ(run.state->aMax, 5.0);
    run.untilTick(501);
    DrawingSurface *surfaces[] = { &run.position, &run.velocity, &run.acceleration };
    for (DrawingSurface *surface : surfaces)
        surface->takeDirtyRect();
    run.tick();
    run.tick();
    for (DrawingSurface *surface : surfaces)
        EXPECT_TRUE(surface->takeDirtyRect().isEmpty()) << "ticks after the end draw nothing";

    run.writePicture("whole_run");
    // Pinned after looking at the picture; any changed pixel changes it.
    EXPECT_EQ(PictureHash(run.all()), 0xc7e305b407ef53f5u);
}

} // namespace
