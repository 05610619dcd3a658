// The prompt line and target ring, once per step, where the player stands: its time and its heap allocations.
#include "engine/base/game_host.h"
#include "engine/physics/physics.h"
#include "game/core/main_survival.h"
#include "game/game_factory.h"
#include "game/world/island_terrain.h"
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Every heap allocation of this program is counted, so a step that allocates shows as a counter above 0.
std::atomic<long> g_allocations{0};

}  // namespace

// Not inlined: GCC would otherwise pair an inlined malloc with an inlined free across the two and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Spot {
    const char* name;
    float x, z;
};
// One spot per kind of row: camp buildings, the lighthouse's cost, the spring, open land, the shore.
const Spot SPOTS[] = {
    {"chest", 20.5f, 22.5f},   {"campfire", 21.5f, 25.6f}, {"shelter", 18.0f, 28.5f}, {"lighthouse", -3.0f, -6.0f},
    {"spring", -7.0f, -18.0f}, {"open_land", 55.0f, 0.0f}, {"shallows", 70.0f, 0.0f},
};

void BM_ContextPrompt(benchmark::State& state) {
    const Spot& spot = SPOTS[state.range(0)];
    state.SetLabel(spot.name);
    std::unique_ptr<GameHost> game = create_game();
    MainSurvival* ms = dynamic_cast<MainSurvival*>(game->root());
    ms->start_fresh_world();
    ms->player->position = Vector3(spot.x, float(ms->_ground_height_at(spot.x, spot.z)), spot.z);
    ms->higienitas = 90.0;
    ms->_update_context_prompt_and_target_lock();  // the first call finds the label and fills caches
    const long before = g_allocations.load();
    for (auto _ : state) ms->_update_context_prompt_and_target_lock();
    state.counters["allocs_per_step"] =
        benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_ContextPrompt)->DenseRange(0, int(sizeof SPOTS / sizeof SPOTS[0]) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
