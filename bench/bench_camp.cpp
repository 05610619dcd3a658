// A big camp: the step among a thousand or three thousand buildings, placing them, saving and loading it.
#include "alloc_count.h"
#include "game_fixture.h"
#include "engine/base/timers.h"
#include "game/world/island_terrain.h"
#include <benchmark/benchmark.h>
#include <vector>

using namespace bench_game;

namespace {

// Buildings with no trap in them (a sprung trap leaves), on a grid of dry ground across the island.
const char* const MIXED[] = {"wood_wall",   "farm_plot",     "compost_bin",  "toilet",     "campfire",
                             "salt_curing", "storage_chest", "chicken_coop", "smokehouse", "signal_fire"};

std::vector<Vector3> dry_spots(int count, float spacing) {
    std::vector<Vector3> out;
    for (float z = -55.0f; z < 55.0f && int(out.size()) < count; z += spacing)
        for (float x = -55.0f; x < 55.0f && int(out.size()) < count; x += spacing) {
            const float h = IslandTerrain::get_height_at(x, z);
            if (h >= 0.2f) out.push_back(Vector3(x, h, z));
        }
    return out;
}

// Places as a kit does: the building and its record.
void place(MainSurvival* ms, const char* type, const Vector3& at) {
    ms->_spawn_building_node(type, at, 0.0);
    ms->placed_buildings.push_back({type, at.x, at.y, at.z, 0.0});
}

void build_camp(MainSurvival* ms, int count, bool walls_only) {
    const std::vector<Vector3> spots = dry_spots(count, walls_only ? 1.6f : 2.6f);
    for (size_t i = 0; i < spots.size(); i++) place(ms, walls_only ? "wood_wall" : MIXED[i % 10], spots[i]);
}

void BM_StepBuildings(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    build_camp(ms, int(state.range(0)), false);
    Input::get().set_action_strength("move_up", 1.0f);
    Input::get().set_action_strength("cam_right", 0.5f);
    const Pin pin;
    settle(*game, pin);
    for (auto _ : state) {
        step(*game);
        pin.hold(ms);
    }
    const long long before = alloc_count::now();
    for (int i = 0; i < 600; i++) {
        step(*game);
        pin.hold(ms);
    }
    state.counters["allocs_per_step"] = double(alloc_count::now() - before) / 600.0;
    state.counters["buildings"] = double(ms->buildings_root->child_count());
    Input::get().release_all();
    Input::get().set_handler({});
}
BENCHMARK(BM_StepBuildings)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Placing a thousand buildings into a fresh world.
void BM_PlaceBuildings(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    const std::vector<Vector3> spots = dry_spots(int(state.range(0)), 2.6f);
    for (auto _ : state) {
        state.PauseTiming();
        ms->start_fresh_world();
        SceneTree::get().flush_queued();
        state.ResumeTiming();
        for (size_t i = 0; i < spots.size(); i++) place(ms, MIXED[i % 10], spots[i]);
    }
    Timers::get().clear();
}
BENCHMARK(BM_PlaceBuildings)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Saving a camp of three thousand wooden walls (the text, without the flush to disk).
void BM_SaveWallCamp(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    build_camp(ms, int(state.range(0)), true);
    for (auto _ : state) benchmark::DoNotOptimize(ms->_save_text());
    state.counters["buildings"] = double(ms->placed_buildings.size());
}
BENCHMARK(BM_SaveWallCamp)->Arg(3000)->Unit(benchmark::kMillisecond);

// Continue with that camp: a fresh world, then the save applied over it.
void BM_LoadWallCamp(benchmark::State& state) {
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    build_camp(ms, int(state.range(0)), true);
    ms->save_world(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ms->load_world());
        SceneTree::get().flush_queued();
    }
    state.counters["buildings"] = double(ms->placed_buildings.size());
    Timers::get().clear();
}
BENCHMARK(BM_LoadWallCamp)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
