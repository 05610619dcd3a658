// Benchmarks of the save file: writing a busy camp's save, and loading it over a fresh world.
#include "engine/audio/audio.h"
#include "engine/base/data_dir.h"
#include "engine/base/timers.h"
#include "engine/scene/node.h"
#include "game/core/main_survival.h"
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

// A world in play with a camp of forty extra buildings and a full bag.
std::unique_ptr<MainSurvival> busy_world() {
    AudioSystem::get().init(true);
    const std::string dir = (std::filesystem::temp_directory_path() / "bench_save").string();
    std::filesystem::create_directories(dir);
    data_dir::set_override(dir);
    auto game = std::make_unique<MainSurvival>();
    game->start_fresh_world();
    const char* types[] = {"campfire", "farm_plot", "chicken_coop", "wood_wall", "salt_curing"};
    for (int i = 0; i < 40; i++) {
        const float x = 10.0f + float(i % 8) * 2.0f, z = 10.0f + float(i / 8) * 2.0f;
        const Vector3 pos(x, float(game->_ground_height_at(x, z)), z);
        game->_spawn_building_node(types[i % 5], pos, 0.0);
        game->placed_buildings.push_back({types[i % 5], pos.x, pos.y, pos.z, 0.0});
    }
    for (const char* id : {"stone", "fiber", "raw_meat", "raw_fish", "garam", "clean_water"})
        game->_add_item(id, 9, true);
    return game;
}

}  // namespace

static void BM_SaveText(benchmark::State& state) {
    auto game = busy_world();
    for (auto _ : state) benchmark::DoNotOptimize(game->_save_text());
    state.counters["bytes"] = double(game->_save_text().size());
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMicrosecond);

// The whole save: the text, the temporary file, the flush to disk and the rename.
static void BM_SaveWorld(benchmark::State& state) {
    auto game = busy_world();
    for (auto _ : state) benchmark::DoNotOptimize(game->save_world(true));
    Timers::get().clear();
}
BENCHMARK(BM_SaveWorld)->Unit(benchmark::kMillisecond);

// A new game over one already in play: the old world goes, the new one is built.
static void BM_FreshWorld(benchmark::State& state) {
    auto game = busy_world();
    for (auto _ : state) {
        game->start_fresh_world();
        SceneTree::get().flush_queued();
    }
    Timers::get().clear();
}
BENCHMARK(BM_FreshWorld)->Unit(benchmark::kMillisecond);

// Continue: a fresh world, then the save applied over it.
static void BM_LoadWorld(benchmark::State& state) {
    auto game = busy_world();
    game->save_world(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game->load_world());
        SceneTree::get().flush_queued();
    }
    Timers::get().clear();
}
BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
