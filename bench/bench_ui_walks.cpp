// The UI's walks of the whole scene a frame, on the fresh world: the layout's check that nothing it
// shows has changed, and the search for the camera its 3D labels are seen through.
#include "engine/render/renderer.h"
#include "engine/ui/controls.h"
#include "game_fixture.h"
#include <benchmark/benchmark.h>

namespace {

void BM_UiLayoutUnchanged(benchmark::State& state) {
    auto game = bench_game::new_game();
    bench_game::settle(*game, bench_game::Pin{});
    layout_scene_ui(game->root(), {1280.0f, 720.0f});
    const uint64_t runs = ui_layout_runs();
    for (auto _ : state) layout_scene_ui(game->root(), {1280.0f, 720.0f});
    state.counters["relayouts"] = double(ui_layout_runs() - runs);
}
BENCHMARK(BM_UiLayoutUnchanged)->Unit(benchmark::kMicrosecond);

void BM_FindCurrentCamera(benchmark::State& state) {
    auto game = bench_game::new_game();
    bench_game::settle(*game, bench_game::Pin{});
    for (auto _ : state) benchmark::DoNotOptimize(find_current_camera(game->root()));
}
BENCHMARK(BM_FindCurrentCamera)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
