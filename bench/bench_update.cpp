// The fixed update with the island built: the whole 60 Hz step as a player walking about sees it.
#include "engine/base/game_host.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "game/core/main_survival.h"
#include "game/game_factory.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<GameHost> new_game() {
    Input::get().load_default_map();
    Input::get().release_all();
    std::unique_ptr<GameHost> game = create_game();
    MainSurvival* ms = dynamic_cast<MainSurvival*>(game->root());
    ms->start_fresh_world();
    Input::get().set_handler([raw = game.get()](const InputEvent& e) { raw->input(e); });
    return game;
}

// Millions of steps are weeks of game time: keep the player alive so every step does its work.
void keep_alive(MainSurvival* ms) {
    ms->hp = ms->hunger = ms->thirst = ms->stamina = 100.0;
}

// Standing still at the camp.
void BM_FixedUpdateIdle(benchmark::State& state) {
    std::unique_ptr<GameHost> game = new_game();
    MainSurvival* ms = dynamic_cast<MainSurvival*>(game->root());
    for (auto _ : state) {
        run_fixed_step(*game, FIXED_DELTA);
        keep_alive(ms);
    }
    Input::get().set_handler({});
}
BENCHMARK(BM_FixedUpdateIdle)->Unit(benchmark::kMicrosecond);

// Walking in a slow circle, so the body slides over the terrain and past the camp's colliders.
void BM_FixedUpdateWalking(benchmark::State& state) {
    std::unique_ptr<GameHost> game = new_game();
    MainSurvival* ms = dynamic_cast<MainSurvival*>(game->root());
    Input::get().set_action_strength("move_up", 1.0f);
    Input::get().set_action_strength("cam_right", 0.5f);
    for (auto _ : state) {
        run_fixed_step(*game, FIXED_DELTA);
        keep_alive(ms);
    }
    Input::get().release_all();
    Input::get().set_handler({});
}
BENCHMARK(BM_FixedUpdateWalking)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
