// A rendered frame of the island: the game itself at the player's start at 08:00 (high and low quality,
// and with a thousand buildings placed), and the bare terrain with and without its ground dressing
// (grass, flowers, nature props); offscreen in a hidden SDL window. Needs a display (xvfb-run).
#include "engine/base/frame_stats.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include "game/world/island_terrain.h"
#include "game_fixture.h"
#include "gl_bench_main.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
// Arg 0: the whole island. Arg 1: the same without grass, flowers and props. Arg 2: grass only.
// Arg 3: grass and flowers without the nature props.
void BM_RenderIslandFrame(benchmark::State& state) {
    const int mode = int(state.range(0));
    Node root("BenchRoot");
    root.make_child<WorldEnvironment>("Environment");
    auto* sun = root.make_child<Light3D>("Sun", Light3D::Kind::Directional);
    sun->shadow_enabled = true;
    sun->look_at(Vector3(-0.4f, -1.0f, -0.3f));
    auto* terrain = root.make_child<IslandTerrain>();
    terrain->build_world(root.make_child<Node>("Resources"));
    SceneTree::get().flush_queued();
    for (const char* n : {"ScatterGrass", "Wildflowers", "NatureDecor"}) {
        const bool is_grass = std::string(n) == "ScatterGrass";
        const bool is_decor = std::string(n) == "NatureDecor";
        if (Node* d = terrain->get_node(n); d && (mode == 1 || (mode == 2 && !is_grass) || (mode == 3 && is_decor)))
            d->hide();
    }

    auto* camera = root.make_child<Camera3D>("Camera");
    auto renderer = Renderer::create_gl();
    // The follow camera over the player at the spring, grass and flowers all round.
    const Vector3 player(-8.0f, IslandTerrain::get_height_at(-8.0f, -12.0f) + 1.0f, -12.0f);
    camera->look_at_from(player + Vector3(0.0f, 11.5f, 10.2f), player + Vector3(0.0f, 0.9f, 0.0f));
    double time = 0.0;
    glBindFramebuffer(GL_FRAMEBUFFER, g_bench_fbo);
    renderer->render(&root, camera, WIDTH, HEIGHT, time, 1.0 / 60.0);  // shaders and uploads
    glFinish();
    for (auto _ : state) {
        time += 1.0 / 60.0;
        glBindFramebuffer(GL_FRAMEBUFFER, g_bench_fbo);
        renderer->render(&root, camera, WIDTH, HEIGHT, time, 1.0 / 60.0);
        glFinish();
    }
    const RenderStats& s = renderer->stats();
    state.counters["draw_calls"] = double(s.draw_calls);
    state.counters["triangles"] = double(s.triangles);
    static const char* const LABELS[] = {"with ground dressing", "without ground dressing", "grass carpet only",
                                         "without nature props"};
    state.SetLabel(LABELS[mode]);
}
BENCHMARK(BM_RenderIslandFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Buildings of every kind that stays put, on a grid of dry ground across the island.
void place_buildings(MainSurvival* ms, int count) {
    static const char* const KINDS[] = {"wood_wall",   "farm_plot",     "compost_bin",  "toilet",     "campfire",
                                        "salt_curing", "storage_chest", "chicken_coop", "smokehouse", "signal_fire"};
    int placed = 0;
    for (float z = -55.0f; z < 55.0f && placed < count; z += 2.6f)
        for (float x = -55.0f; x < 55.0f && placed < count; x += 2.6f) {
            const float h = IslandTerrain::get_height_at(x, z);
            if (h < 0.2f) continue;
            const char* kind = KINDS[placed % 10];
            ms->_spawn_building_node(kind, Vector3(x, h, z), 0.0);
            ms->placed_buildings.push_back({kind, x, h, z, 0.0});
            placed++;
        }
}

// Arg 0: quality (0 high, 1 low). Arg 1: buildings placed. Each frame steps the game as the window
// does and renders it from the game's own camera; the label is the --frame-stats line of the run.
void BM_RenderGameFrame(benchmark::State& state) {
    using namespace bench_game;
    auto game = new_game();
    MainSurvival* ms = survival(*game);
    ms->high_gfx = state.range(0) == 0;
    place_buildings(ms, int(state.range(1)));
    Pin pin;
    pin.hour = 8.0;
    settle(*game, pin, 120);
    auto renderer = Renderer::create_gl();
    double time = 0.0;
    for (int i = 0; i < 10; i++) {  // shaders, uploads and the merged chunks
        glBindFramebuffer(GL_FRAMEBUFFER, g_bench_fbo);
        renderer->render(game->root(), nullptr, WIDTH, HEIGHT, time, FIXED_DELTA);
    }
    glFinish();
    FrameStats frames;
    frames.reset(100000);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        step(*game);
        pin.hold(ms);
        time += FIXED_DELTA;
        glBindFramebuffer(GL_FRAMEBUFFER, g_bench_fbo);
        renderer->render(game->root(), nullptr, WIDTH, HEIGHT, time, FIXED_DELTA);
        glFinish();
        const RenderStats& s = renderer->stats();
        frames.add({std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                    s.draw_calls, s.triangles, 0});
    }
    const RenderStats& s = renderer->stats();
    state.counters["draw_calls"] = double(s.draw_calls);
    state.counters["triangles"] = double(s.triangles);
    state.SetLabel(std::string(state.range(0) == 0 ? "high" : "low") + ", " + std::to_string(state.range(1)) +
                   " buildings: frame_stats = " + frames.json());
    renderer.reset();
    Input::get().set_handler({});
}
BENCHMARK(BM_RenderGameFrame)->Args({0, 0})->Args({1, 0})->Args({0, 1000})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return run_gl_benchmarks("bench_island_render", WIDTH, HEIGHT, argc, argv); }
