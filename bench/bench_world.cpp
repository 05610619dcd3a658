// Benchmarks of the island: the height function and building a fresh world's terrain and nodes.
#include "engine/scene/node.h"
#include "game/world/island_terrain.h"
#include "game/world/mesh_factory.h"
#include <benchmark/benchmark.h>

// One call per step over a walk across the whole map, as creatures and vessels sample it.
static void BM_GetHeightAt(benchmark::State& state) {
    float x = -86.0f, z = -86.0f, sum = 0.0f;
    for (auto _ : state) {
        sum += IslandTerrain::get_height_at(x, z);
        x += 0.37f;
        if (x > 134.0f) {
            x = -86.0f;
            z += 0.53f;
            if (z > 86.0f) z = -86.0f;
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetHeightAt);

static void BM_TerrainMesh(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(IslandTerrain::_build_terrain_mesh());
}
BENCHMARK(BM_TerrainMesh)->Unit(benchmark::kMillisecond);

// A new game: the old world is discarded and freed at the frame's end, the new one built at once.
static void BM_BuildFreshWorld(benchmark::State& state) {
    Node root("Main");
    auto* terrain = root.make_child<IslandTerrain>();
    auto* resources = root.make_child<Node>("Resources");
    terrain->build_world(resources);  // the material cache and sculpted meshes are made once per run
    SceneTree::get().flush_queued();
    for (auto _ : state) {
        terrain->build_world(resources);
        SceneTree::get().flush_queued();
    }
    state.counters["nodes"] = double(resources->child_count());
}
BENCHMARK(BM_BuildFreshWorld)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
