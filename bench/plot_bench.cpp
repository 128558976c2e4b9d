// The heaviest drawing of a run: the last tick redraws six axis lines and 1500 curve
// segments into the three 500 × 150 graphs.
#include "drawing_surface.h"
#include "motion_graphs.h"
#include "motion_state.h"
#include "tick.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr uint32_t buttonFace = 0xF0F0F0;

/// Three graphs and a run at a = 1 m/s² advanced to `ticks` ticks, drawn all the way.
struct Graphs {
    explicit Graphs(int ticks)
    {
        thrustChange(*state, -1);
        freshStartReset(*state);
        while (state->n < ticks)
            advanceTick(*state, display);
    }

    DrawingSurface Bild1 { 500, 150, buttonFace };
    DrawingSurface Bild2 { 500, 150, buttonFace };
    DrawingSurface Bild3 { 500, 150, buttonFace };
    std::unique_ptr<MotionState> state = std::make_unique<MotionState>();
    GraphDisplay display { MotionGraphs { Bild1, Bild2, Bild3 }, *state };
};

// The drawing of tick 501 alone: axes, then the curves of 501 samples.
void DrawWorstTick(benchmark::State &bench)
{
    Graphs graphs(501);
    for (auto _ : bench) {
        graphs.display.DrawAxes();
        graphs.display.DrawCurves();
        benchmark::DoNotOptimize(graphs.Bild3.bits());
        benchmark::ClobberMemory();
    }
    bench.counters["segments"] = 3.0 * (graphs.state->n - 1);
}
BENCHMARK(DrawWorstTick)->Unit(benchmark::kMicrosecond);

// The whole 501st tick, motion and drawing, each time from a copy of the state after
// tick 500. The copy of the 160 kB record is part of the time.
void WorstTick(benchmark::State &bench)
{
    Graphs graphs(500);
    const auto atTick500 = std::make_unique<MotionState>(*graphs.state);
    for (auto _ : bench) {
        *graphs.state = *atTick500;
        advanceTick(*graphs.state, graphs.display);
        benchmark::DoNotOptimize(graphs.Bild3.bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WorstTick)->Unit(benchmark::kMicrosecond);

// For comparison with the above: copying the record alone.
void CopyState(benchmark::State &bench)
{
    const auto source = std::make_unique<MotionState>();
    const auto target = std::make_unique<MotionState>();
    for (auto _ : bench) {
        *target = *source;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyState)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
