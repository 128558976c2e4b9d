// A whole run of 501 ticks with a display that does nothing: the cost of the motion alone,
// with the program's integer extended arithmetic and, for comparison, with the x87 unit's.
#include "motion_state.h"
#include "tick.h"
#include "x87_extended.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

template<void (*advance)(MotionState &, MotionDisplay &)>
void WholeRun(benchmark::State &bench)
{
    auto state = std::make_unique<MotionState>();
    NoDisplay display;
    for (auto _ : bench) {
        thrustChange(*state, -3);
        freshStartReset(*state);
        for (int tick = 0; tick < 501; ++tick)
            advance(*state, display);
        benchmark::DoNotOptimize(state->s);
    }
    bench.counters["per_tick"] = benchmark::Counter(
        501.0 * bench.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WholeRun<advanceTick>)->Name("WholeRun")->Unit(benchmark::kMicrosecond);
#if BEWEGUNGEN_BENCH_X87
BENCHMARK(WholeRun<x87::advanceTick>)->Name("WholeRun/x87")->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();
