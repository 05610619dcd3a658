// The 60 Hz step with the island built: standing, walking, sailing, a blood-moon raid, panels, crowds.
#include "alloc_count.h"
#include "game_fixture.h"
#include "engine/scene/node.h"
#include "engine/ui/controls.h"
#include <benchmark/benchmark.h>

using namespace bench_game;

namespace {

// Heap allocations of a steady step, counted over steps outside the timed loop.
void count_allocations(benchmark::State& state, GameHost& game, const Pin& pin) {
    constexpr int STEPS = 600;
    const long long before = alloc_count::now();
    for (int i = 0; i < STEPS; i++) {
        step(game);
        pin.hold(survival(game));
    }
    state.counters["allocs_per_step"] = double(alloc_count::now() - before) / STEPS;
}

void run_steps(benchmark::State& state, GameHost& game, const Pin& pin) {
    settle(game, pin);
    for (auto _ : state) {
        step(game);
        pin.hold(survival(game));
    }
    count_allocations(state, game, pin);
    state.counters["creatures"] = double(survival(game)->animals_root->child_count());
}

void walk_in_circle() {
    Input::get().set_action_strength("move_up", 1.0f);
    Input::get().set_action_strength("cam_right", 0.5f);
}

void done() {
    Input::get().release_all();
    Input::get().set_handler({});
}

// The fixed update alone, standing at the camp.
void BM_FixedUpdateIdle(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    for (auto _ : state) {
        run_fixed_step(*game, FIXED_DELTA);
        ms->hp = ms->hunger = ms->thirst = ms->stamina = 100.0;
    }
    done();
}
BENCHMARK(BM_FixedUpdateIdle)->Unit(benchmark::kMicrosecond);

// The fixed update alone, walking in a slow circle over the terrain and past the camp's colliders.
void BM_FixedUpdateWalking(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    walk_in_circle();
    for (auto _ : state) {
        run_fixed_step(*game, FIXED_DELTA);
        ms->hp = ms->hunger = ms->thirst = ms->stamina = 100.0;
    }
    done();
}
BENCHMARK(BM_FixedUpdateWalking)->Unit(benchmark::kMicrosecond);

// The whole step (fixed update and frame) of a fresh world by day, standing.
void BM_StepStanding(benchmark::State& state) {
    auto game = new_game();
    run_steps(state, *game, Pin{});
    done();
}
BENCHMARK(BM_StepStanding)->Unit(benchmark::kMicrosecond);

void BM_StepWalking(benchmark::State& state) {
    auto game = new_game();
    walk_in_circle();
    run_steps(state, *game, Pin{});
    done();
}
BENCHMARK(BM_StepWalking)->Unit(benchmark::kMicrosecond);

// A blood-moon night at the camp: the raid's tigers and skeletons hunt the player.
void BM_StepBloodMoonNight(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    ms->day_count = 5;
    walk_in_circle();
    run_steps(state, *game, Pin{21.0, false});
    done();
}
BENCHMARK(BM_StepBloodMoonNight)->Unit(benchmark::kMicrosecond);

// Sailing a raft in circles off the south shore.
void BM_StepSailing(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    Node3D* raft = ms->_spawn_building_node("raft", Vector3(0.0f, 0.08f, 72.0f), 0.0);
    ms->active_raft = raft;
    walk_in_circle();
    run_steps(state, *game, Pin{});
    done();
}
BENCHMARK(BM_StepSailing)->Unit(benchmark::kMicrosecond);

// Standing with the bag panel open.
void BM_StepBagOpen(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    ms->_on_btn_bag_pressed();
    run_steps(state, *game, Pin{});
    done();
}
BENCHMARK(BM_StepBagOpen)->Unit(benchmark::kMicrosecond);

// A fresh world with a thousand extra deer and boars about the island, walking.
void BM_StepExtraCreatures(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    const int target = ms->animals_root->child_count() + int(state.range(0));
    while (ms->animals_root->child_count() < target) ms->_spawn_wildlife(target - ms->animals_root->child_count());
    walk_in_circle();
    run_steps(state, *game, Pin{});
    done();
}
BENCHMARK(BM_StepExtraCreatures)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
