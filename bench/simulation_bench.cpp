// A whole run of 501 ticks with a display that does nothing: the cost of the motion alone.
#include "motion_state.h"
#include "tick.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void WholeRun(benchmark::State &bench)
{
    auto state = std::make_unique<MotionState>();
    NoDisplay display;
    for (auto _ : bench) {
        thrustChange(*state, -3);
        freshStartReset(*state);
        for (int tick = 0; tick < 501; ++tick)
            advanceTick(*state, display);
        benchmark::DoNotOptimize(state->s);
    }
    bench.counters["per_tick"] = benchmark::Counter(
        501.0 * bench.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WholeRun)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
