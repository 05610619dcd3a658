// The creatures' share of the fixed update: every wildlife step of a new world, by day and by night.
#include "engine/base/rng.h"
#include "game/core/main_survival.h"
#include "game/creatures/animal.h"
#include "game/game_factory.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void run_wildlife(benchmark::State& state, bool night) {
    Rng::global().seed(1);
    std::unique_ptr<GameHost> game = create_game();
    MainSurvival* ms = dynamic_cast<MainSurvival*>(game->root());
    ms->start_fresh_world();
    ms->_spawn_wildlife(4, "TIGER");  // a few nights' worth of tigers
    ms->step_is_night = night;
    ms->lit_campfire_positions = ms->_get_campfire_positions();
    for (auto _ : state) {
        ms->_step_wildlife_all(FIXED_DELTA);
        ms->hp = 100.0;
    }
    state.counters["creatures"] = double(ms->animals_root->child_count());
}

void BM_WildlifeStepDay(benchmark::State& state) { run_wildlife(state, false); }
void BM_WildlifeStepNight(benchmark::State& state) { run_wildlife(state, true); }
BENCHMARK(BM_WildlifeStepDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WildlifeStepNight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
