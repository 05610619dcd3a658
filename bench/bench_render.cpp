// A rendered frame of the look-test scene, offscreen in a hidden SDL window: time, draw calls, triangles.
// Needs a display (xvfb-run -a -s "-screen 0 1280x720x24" bench_render); without one it skips.
#include "app/demo.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include "gl_bench_main.h"
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;

// Full: shadows and glow as the demo sets them. Lean: both off, as the low graphics setting does.
void BM_RenderDemoFrame(benchmark::State& state) {
    bool lean = state.range(0) == 1;
    Node root("BenchRoot");
    Camera3D* camera = build_demo_world(&root);
    auto* env = root.get_node_as<WorldEnvironment>("DemoWorld/Environment");
    if (env && lean) {
        env->shadows_enabled = false;
        env->glow_enabled = false;
    }
    auto renderer = Renderer::create_gl();
    double time = 0.0;
    float angle = 0.0f;
    // The first frame compiles shaders and uploads meshes; leave it out of the figures.
    glBindFramebuffer(GL_FRAMEBUFFER, g_bench_fbo);
    renderer->render(&root, camera, WIDTH, HEIGHT, time, 1.0 / 60.0);
    glFinish();
    for (auto _ : state) {
        time += 1.0 / 60.0;
        angle += 0.01f;
        place_demo_camera(camera, angle);
        glBindFramebuffer(GL_FRAMEBUFFER, g_bench_fbo);
        renderer->render(&root, camera, WIDTH, HEIGHT, time, 1.0 / 60.0);
        glFinish();
    }
    const RenderStats& s = renderer->stats();
    state.counters["draw_calls"] = double(s.draw_calls);
    state.counters["triangles"] = double(s.triangles);
    state.counters["lights"] = double(s.lights);
    state.counters["particles"] = double(s.particles);
    state.SetLabel(lean ? "no shadows, no glow" : "shadows and glow");
}
BENCHMARK(BM_RenderDemoFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return run_gl_benchmarks("bench_render", WIDTH, HEIGHT, argc, argv); }
