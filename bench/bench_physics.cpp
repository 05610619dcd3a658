// Physics figures: move-and-slide among 500 colliders on an island-sized height grid, and ground queries.
#include "engine/physics/physics.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// An island like the game's: a 112 x 112 grid over about 250 m, boxes and posts scattered on it.
struct Island {
    // The tree under root is built once per Island, before the timed loop starts, so setup stays
    // out of the figures.
    std::unique_ptr<Node3D> root = std::make_unique<Node3D>("Root");
    CharacterBody3D* body = nullptr;

    // A 6 m bell-shaped hill with ripples of at most 0.6, lowered by 1: the centre gives 6 + 0 - 1
    // = 5, and the far corners stay near -1.
    static float height(float x, float z) {
        float r = std::sqrt(x * x + z * z);
        return 6.0f * std::exp(-r * r / (2 * 45.0f * 45.0f)) + 0.6f * std::sin(x * 0.13f) * std::cos(z * 0.11f) - 1.0f;
    }

    Island() {
        auto* g = root->make_child<CollisionShape3D>("Terrain", CollisionShape3D::Shape::HeightGrid);
        // 112 cells need 113 samples a side, hence n + 1 and the inclusive loops; the last sample
        // lands at -125 + 112 * (250 / 112) = 125. Rows run along z, with x fastest.
        const int n = 112;
        g->grid_w = g->grid_d = n + 1;
        g->cell = 250.0f / float(n);
        g->grid_origin = {-125, -125};
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                g->heights.push_back(height(-125 + float(x) * g->cell, -125 + float(z) * g->cell));
        // The fixed seed repeats the layout from run to run; adding or reordering draws below
        // moves every later shape.
        std::mt19937 rng(20261113);
        std::uniform_real_distribution<float> pos(-60, 60), size(0.4f, 2.5f), yaw(0, 6.28f);
        for (int i = 0; i < 500; ++i) {
            float x = pos(rng), z = pos(rng);
            bool box = i % 2 == 0;
            auto* s = root->make_child<CollisionShape3D>(
                "S", box ? CollisionShape3D::Shape::Box : CollisionShape3D::Shape::Cylinder);
            if (box) {
                s->box_size = {size(rng), size(rng), size(rng)};
                s->rotation.y = yaw(rng);
            } else {
                s->radius = size(rng) * 0.3f;
                s->height = size(rng) * 2.0f;
            }
            s->position = {x, height(x, z) + 0.5f, z};
        }
        body = root->make_child<CharacterBody3D>("Player");
        body->position = {0, height(0, 0) + 0.5f, 0};
    }
};

void BM_MoveAndSlide500(benchmark::State& state) {
    Island island;
    CharacterBody3D* b = island.body;
    const float dt = 1.0f / 60.0f;
    float angle = 0;
    int64_t on_floor = 0;
    for (auto _ : state) {
        // walk a wide circle at sprint speed through the scattered colliders
        angle += dt * 0.15f;
        // The heading turns 0.0025 rad a step, so unobstructed the circle has a radius of 9.2 /
        // 0.15, about 61 m.
        b->velocity.x = std::cos(angle) * 9.2f;
        b->velocity.z = std::sin(angle) * 9.2f;
        // The floor state comes from the previous move, so gravity builds up only while airborne,
        // by about 0.42 m/s a step.
        if (b->is_on_floor()) b->velocity.y = 0;
        else b->velocity.y -= 25.0f * dt;
        b->move_and_slide(dt);
        on_floor += b->is_on_floor();
        // Starting at its edge, the circle would reach about 123 m out, so the body returns to the
        // centre past 70; angle and velocity carry on.
        if (std::fabs(b->position.x) > 70 || std::fabs(b->position.z) > 70)
            b->position = {0, Island::height(0, 0) + 0.5f, 0};
    }
    state.counters["on_floor_share"] = double(on_floor) / double(state.iterations());
    state.counters["shapes"] = double(PhysicsWorld::get().shape_count());
}
BENCHMARK(BM_MoveAndSlide500);

void BM_GroundHeight(benchmark::State& state) {
    Island island;
    std::mt19937 rng(1);
    // Stays inside the grid's 125 m half-width.
    std::uniform_real_distribution<float> pos(-120, 120);
    float sum = 0;
    for (auto _ : state) {
        float h = 0;
        PhysicsWorld::get().ground_height(pos(rng), pos(rng), 50.0f, &h);
        sum += h;
    }
    // Using the sum keeps the compiler from discarding the queried heights.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GroundHeight);

void BM_RaycastSlanted(benchmark::State& state) {
    Island island;
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> pos(-60, 60), dir(-1, 1);
    int64_t hits = 0;
    for (auto _ : state) {
        // Starts above the highest possible ground (5.6) and always slants down; the direction is
        // not unit length.
        glm::vec3 o(pos(rng), 10, pos(rng)), d(dir(rng), -0.5f, dir(rng));
        hits += PhysicsWorld::get().raycast(o, d, 40.0f);
    }
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastSlanted);

}  // namespace

BENCHMARK_MAIN();
