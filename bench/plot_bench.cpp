// The heaviest drawing of a run: the last tick redraws six axis lines and 1500 curve
// segments into the three 500 × 150 graphs.
#include "drawing_surface.h"
#include "motion_graphs.h"
#include "motion_state.h"
#include "tick.h"
#include "x87_extended.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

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

    DrawingSurface position { 500, 150, buttonFace };
    DrawingSurface velocity { 500, 150, buttonFace };
    DrawingSurface acceleration { 500, 150, buttonFace };
    std::unique_ptr<MotionState> state = std::make_unique<MotionState>();
    GraphDisplay display { MotionGraphs { position, velocity, acceleration }, *state };
};

// The drawing of tick 501 alone: axes, then the curves of 501 samples.
void DrawWorstTick(benchmark::State &bench)
{
    Graphs graphs(501);
    for (auto _ : bench) {
        graphs.display.DrawAxes();
        graphs.display.DrawCurves();
        benchmark::DoNotOptimize(graphs.acceleration.bits());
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
        benchmark::DoNotOptimize(graphs.acceleration.bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WorstTick)->Unit(benchmark::kMicrosecond);

// Every point the graphs map in a whole run: at tick k the three curves map samples 1 … k,
// some 377 000 points (754 000 roundings) in all, the scales as they stand at the end.
template<PixelPoint (*map)(double, double)>
void MapWholeRun(benchmark::State &bench)
{
    Graphs graphs(501);
    graphs.display.DrawAxes(); // sets the mapping
    const MotionState &state = *graphs.state;
    const std::pair<const SampleHistory *, double> curves[] = { { &state.sHist, state.sMax },
        { &state.vHist, state.vMax }, { &state.aHist, state.aMax } };
    std::vector<double> x, y[3];
    for (int i = 1; i <= state.n; ++i) {
        x.push_back(state.xHist[i]);
        for (int c = 0; c < 3; ++c)
            y[c].push_back((*curves[c].first)[i] / curves[c].second);
    }
    int64_t points = 0;
    for (auto _ : bench) {
        int64_t sum = 0;
        for (std::size_t k = 1; k <= x.size(); ++k) {
            for (int c = 0; c < 3; ++c) {
                for (std::size_t i = 0; i < k; ++i) {
                    const PixelPoint p = map(x[i], y[c][i]);
                    sum += p.x + p.y;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        points += 3 * static_cast<int64_t>(x.size() * (x.size() + 1) / 2);
    }
    bench.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MapWholeRun<WorldToPixel>)->Name("MapWholeRun")->Unit(benchmark::kMillisecond);
// The same with Extended in integers, as on processors without the x87 unit.
BENCHMARK(MapWholeRun<WorldToPixelByExtended>)
    ->Name("MapWholeRun/integers")
    ->Unit(benchmark::kMillisecond);
#if BEWEGUNGEN_BENCH_X87
BENCHMARK(MapWholeRun<x87::WorldToPixel>)->Name("MapWholeRun/x87")->Unit(benchmark::kMillisecond);
#endif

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
