// Whole game days run headless, as a scenario's `step` runs them: nights, raids, morning saves.
#include "game_fixture.h"
#include "engine/base/timers.h"
#include <benchmark/benchmark.h>

using namespace bench_game;

namespace {

// From the fresh world's morning through N midnights; the player stays alive at the camp.
void BM_GameDays(benchmark::State& state) {
    const int days = int(state.range(0));
    long long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = new_game();
        MainSurvival* ms = survival(*game);
        state.ResumeTiming();
        const int last = ms->day_count + days;
        while (ms->day_count < last && ms->state == MainSurvival::PLAYING) {
            step(*game);
            ms->hp = ms->hunger = ms->thirst = 100.0;
            steps++;
        }
        state.PauseTiming();
        game.reset();
        Timers::get().clear();
        SceneTree::get().flush_queued();
        state.ResumeTiming();
    }
    state.counters["steps"] = double(steps) / double(state.iterations());
    // how many times faster than real time, at 60 steps a second
    state.counters["x_real_time"] = benchmark::Counter(double(steps) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameDays)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
