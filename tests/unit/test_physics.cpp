// Move-and-slide against boxes, cylinders, meshes and height grids; the broad-phase grid against brute force.
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <cmath>
#include <functional>
#include <random>
#include <set>

namespace {

constexpr float GRAVITY = 25.0f;
constexpr float FEET = 0.85f - 1.65f * 0.5f;  // capsule bottom above the body's origin

struct World {
    std::unique_ptr<Node3D> root = std::make_unique<Node3D>("Root");
    CharacterBody3D* body = root->make_child<CharacterBody3D>("Body");

    CollisionShape3D* box(glm::vec3 pos, glm::vec3 size, float yaw = 0) {
        auto* s = root->make_child<CollisionShape3D>("Box", CollisionShape3D::Shape::Box);
        s->position = pos;
        s->rotation.y = yaw;
        s->box_size = size;
        return s;
    }
    CollisionShape3D* upright(CollisionShape3D::Shape kind, glm::vec3 pos, float radius, float height) {
        auto* s = root->make_child<CollisionShape3D>("Upright", kind);
        s->position = pos;
        s->radius = radius;
        s->height = height;
        return s;
    }
    CollisionShape3D* mesh(std::vector<glm::vec3> tris) {
        auto* s = root->make_child<CollisionShape3D>("Mesh", CollisionShape3D::Shape::TriangleMesh);
        s->triangles = std::move(tris);
        return s;
    }
    // A grid of n x n cells of size cell starting at (x0, z0), height from a function.
    CollisionShape3D* grid(int n, float cell, float x0, float z0, const std::function<float(float, float)>& h) {
        auto* s = root->make_child<CollisionShape3D>("Terrain", CollisionShape3D::Shape::HeightGrid);
        s->grid_w = s->grid_d = n + 1;
        s->cell = cell;
        s->grid_origin = {x0, z0};
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) s->heights.push_back(h(x0 + float(x) * cell, z0 + float(z) * cell));
        return s;
    }
    // A quad as two triangles facing up (for a floor) given its four corners counter-clockwise from above.
    static std::vector<glm::vec3> quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        return {a, c, b, a, d, c};
    }

    // The game's walking rule: gravity only while in the air, none on the floor.
    void step(glm::vec2 walk, float dt = 1.0f / 60.0f) {
        body->velocity.x = walk.x;
        body->velocity.z = walk.y;
        if (body->is_on_floor()) body->velocity.y = 0;
        else body->velocity.y -= GRAVITY * dt;
        body->move_and_slide(dt);
    }
    void run(float seconds, glm::vec2 walk, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < int(std::lround(seconds / dt)); ++i) step(walk, dt);
    }
};

float slope_height(float x, float deg) { return x * std::tan(glm::radians(deg)); }

std::vector<glm::vec3> slope_mesh(float deg, float half) {
    auto h = [&](float x) { return slope_height(x, deg); };
    return World::quad({-half, h(-half), half}, {half, h(half), half}, {half, h(half), -half},
                       {-half, h(-half), -half});
}

}  // namespace

TEST(Physics, SlidesAlongWalls) {
    // the body walks at 45 degrees into a wall whose face is at x = 2; max_x is where the
    // capsule's side meets it; a row of posts is bumpy and keeps less of the speed along it
    struct Case {
        const char* name;
        float max_x;
        std::function<void(World&)> wall;
        float min_z = 4.5f;
    };
    const float flat = 2.0f - 0.42f;
    const Case cases[] = {
        {"box", flat,
         [](World& w) {
             w.box({2.1f, 1.5f, 0}, {0.2f, 3, 40});
         }},
        {"box turned a quarter", flat,
         [](World& w) {
             w.box({2.1f, 1.5f, 0}, {40, 3, 0.2f}, glm::half_pi<float>());
         }},
        {"mesh", flat,
         [](World& w) {
             w.mesh({{2, 0, -20}, {2, 3, -20}, {2, 3, 20}, {2, 0, -20}, {2, 3, 20}, {2, 0, 20}});
         }},
        // radius-1 posts 1.5 apart: between two of them the capsule sits 1.42 from both centres
        {"row of cylinders", 3.0f - std::sqrt(1.42f * 1.42f - 0.75f * 0.75f),
         [](World& w) {
             for (int i = -10; i <= 10; ++i)
                 w.upright(CollisionShape3D::Shape::Cylinder, {3, 1.5f, float(i) * 1.5f}, 1.0f, 3);
         },
         3.5f},
        {"row of capsules", 3.0f - std::sqrt(1.42f * 1.42f - 0.75f * 0.75f),
         [](World& w) {
             for (int i = -10; i <= 10; ++i)
                 w.upright(CollisionShape3D::Shape::Capsule, {3, 1.5f, float(i) * 1.5f}, 1.0f, 5);
         },
         3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.box({0, -0.5f, 0}, {60, 1, 60});
        c.wall(w);
        w.run(0.2f, {0, 0});
        ASSERT_TRUE(w.body->is_on_floor());
        bool touched_wall = false;
        for (int i = 0; i < 60; ++i) {
            w.step({5, 5});
            touched_wall |= w.body->is_on_wall();
            ASSERT_LT(w.body->position.x, c.max_x + 0.02f) << "frame " << i;
        }
        EXPECT_TRUE(touched_wall);
        EXPECT_GT(w.body->position.z, c.min_z);  // the part along the wall is kept
        EXPECT_LT(w.body->velocity.x, 0.3f);
        EXPECT_NEAR(w.body->position.y, -FEET, 0.03f);
    }
}

TEST(Physics, FallsOntoShapesAndRests) {
    struct Case {
        const char* name;
        float top;
        std::function<void(World&)> make;
    };
    const Case cases[] = {
        {"box", 1.0f,
         [](World& w) {
             w.box({0, 0.5f, 0}, {2, 1, 2});
         }},
        {"box turned", 1.0f,
         [](World& w) {
             w.box({0, 0.5f, 0}, {2, 1, 2}, 0.6f);
         }},
        {"cylinder", 1.2f,
         [](World& w) {
             w.upright(CollisionShape3D::Shape::Cylinder, {0, 0.6f, 0}, 1.0f, 1.2f);
         }},
        {"mesh floor", 0.3f,
         [](World& w) {
             w.mesh(World::quad({-5, 0.3f, 5}, {5, 0.3f, 5}, {5, 0.3f, -5}, {-5, 0.3f, -5}));
         }},
        {"height grid", 0.7f, [](World& w) { w.grid(10, 1.0f, -5, -5, [](float, float) { return 0.7f; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        c.make(w);
        w.body->position = {0.1f, 4.0f, -0.1f};
        EXPECT_FALSE(w.body->is_on_floor());
        w.run(2.0f, {0, 0});
        EXPECT_TRUE(w.body->is_on_floor());
        EXPECT_NEAR(w.body->position.y + FEET, c.top, 0.02f);
        EXPECT_EQ(w.body->velocity.y, 0.0f);
        EXPECT_NEAR(w.body->position.x, 0.1f, 1e-3f);
        // gravity applied every frame, on the floor or not, must not push it through either
        for (int i = 0; i < 120; ++i) {
            w.body->velocity.y -= GRAVITY / 60.0f;
            w.body->move_and_slide(1.0f / 60.0f);
        }
        EXPECT_NEAR(w.body->position.y + FEET, c.top, 0.02f);
        EXPECT_TRUE(w.body->is_on_floor());
    }
}

TEST(Physics, StandsOnSlopesUnderTheFloorAngle) {
    struct Case {
        const char* name;
        float deg;
        bool grid;
        bool stands;
    };
    const Case cases[] = {
        {"30 degrees, grid", 30, true, true},   {"30 degrees, mesh", 30, false, true},
        {"40 degrees, grid", 40, true, true},   {"60 degrees, grid", 60, true, false},
        {"60 degrees, mesh", 60, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        if (c.grid) w.grid(40, 0.5f, -10, -10, [&](float x, float) { return slope_height(x, c.deg); });
        else w.mesh(slope_mesh(c.deg, 10));
        w.body->position = {0, 1.5f, 0};
        w.run(0.5f, {0, 0});
        glm::vec3 landed = w.body->position;
        w.run(3.0f, {0, 0});
        if (c.stands) {
            EXPECT_TRUE(w.body->is_on_floor());
            EXPECT_NEAR(w.body->position.x, landed.x, 0.01f);
            EXPECT_NEAR(w.body->position.y, landed.y, 0.01f);
            EXPECT_GT(w.body->floor_normal().y, 0.7f);
            // a caller pulling it down every frame must not make it creep downhill either
            for (int i = 0; i < 180; ++i) {
                w.body->velocity.y -= GRAVITY / 60.0f;
                w.body->move_and_slide(1.0f / 60.0f);
            }
            EXPECT_NEAR(w.body->position.x, landed.x, 0.02f);
            EXPECT_TRUE(w.body->is_on_floor());
        } else {
            EXPECT_FALSE(w.body->is_on_floor());
            EXPECT_LT(w.body->position.x, landed.x - 1.0f);  // slid down the steep side
        }
    }
}

TEST(Physics, WalksUpAndDownAGentleSlope) {
    for (bool grid : {true, false}) {
        SCOPED_TRACE(grid ? "grid" : "mesh");
        World w;
        const float deg = 15;
        if (grid) w.grid(60, 1.0f, -30, -30, [&](float x, float) { return slope_height(x, deg); });
        else w.mesh(slope_mesh(deg, 30));
        w.body->position = {-10, slope_height(-10, deg) + 0.5f, 0};
        w.run(0.5f, {0, 0});
        ASSERT_TRUE(w.body->is_on_floor());
        for (int i = 0; i < 120; ++i) {
            w.step({5.6f, 0});
            EXPECT_TRUE(w.body->is_on_floor()) << "uphill frame " << i;
        }
        EXPECT_NEAR(w.body->position.x, -10 + 5.6f * 2.0f, 0.3f);
        EXPECT_NEAR(w.body->position.y + FEET, slope_height(w.body->position.x, deg), 0.15f);
        // downhill at sprint speed the floor snap keeps it on the ground
        for (int i = 0; i < 120; ++i) {
            w.step({-9.2f, 0});
            EXPECT_TRUE(w.body->is_on_floor()) << "downhill frame " << i;
        }
        EXPECT_NEAR(w.body->position.y + FEET, slope_height(w.body->position.x, deg), 0.15f);
    }
}

TEST(Physics, OnFloorFalseInTheAirAndAfterAJump) {
    World w;
    w.box({0, -0.5f, 0}, {20, 1, 20});
    w.body->position = {0, 5, 0};
    w.step({0, 0});
    EXPECT_FALSE(w.body->is_on_floor());
    w.run(1.0f, {0, 0});
    ASSERT_TRUE(w.body->is_on_floor());
    w.body->velocity.y = 8.0f;
    w.body->move_and_slide(1.0f / 60.0f);
    EXPECT_FALSE(w.body->is_on_floor());
    EXPECT_GT(w.body->position.y, 0.1f);
    w.body->position = {30, 5, 0};  // off the box entirely
    w.body->velocity = {};
    w.run(1.0f, {0, 0});
    EXPECT_FALSE(w.body->is_on_floor());
    EXPECT_LT(w.body->position.y, -5.0f);
}

TEST(Physics, NeverPassesAThinWall) {
    struct Case {
        float speed;
        float dt;
    };
    const Case cases[] = {{9.2f, 1 / 60.0f}, {9.2f, 1 / 20.0f}, {25.0f, 1 / 30.0f}, {60.0f, 1 / 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s at dt " << c.dt);
        for (bool mesh : {false, true}) {
            World w;
            w.box({0, -0.5f, 0}, {40, 1, 40});
            if (mesh) w.mesh({{3, 0, -5}, {3, 3, -5}, {3, 3, 5}, {3, 0, -5}, {3, 3, 5}, {3, 0, 5}});
            else w.box({3, 1.5f, 0}, {0.05f, 3, 10});
            w.run(0.2f, {0, 0});
            w.run(2.0f, {c.speed, 0}, c.dt);
            EXPECT_LT(w.body->position.x, 3.0f) << (mesh ? "mesh" : "box");
            EXPECT_TRUE(std::isfinite(w.body->position.y));
        }
    }
}

TEST(Physics, BadInputStaysFinite) {
    World w;
    w.box({0, -0.5f, 0}, {20, 1, 20});
    w.body->position = {0, -0.3f, 0};  // feet inside the floor: pushed back up
    w.body->velocity = {NAN, 0, 0};
    w.body->move_and_slide(1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(w.body->position.x));
    EXPECT_NEAR(w.body->position.y + FEET, 0.0f, 0.02f);
    glm::vec3 p = w.body->position;
    w.body->velocity = {1, 0, 0};
    EXPECT_FALSE(w.body->move_and_slide(0.0f));
    EXPECT_FALSE(w.body->move_and_slide(NAN));
    EXPECT_EQ(w.body->position, p);
    // started deep inside a box: comes out on the shortest side
    w.box({5, 1, 0}, {2, 2, 2});
    w.body->position = {5.8f, 0.5f, 0};
    w.body->velocity = {};
    w.body->move_and_slide(1.0f / 60.0f);
    EXPECT_GE(w.body->position.x, 6.0f + 0.42f - 0.02f);
}

// Coordinates far past any world (or no number at all) must not turn into grid cells out of int range:
// a shape wider than the grid is still found, and a body or a query out there meets nothing.
TEST(Physics, FarCoordinatesStayInTheGrid) {
    World w;
    w.box({0, -0.5f, 0}, {1e30f, 1, 1e30f});  // a floor wider than any grid
    float y = 0.0f;
    EXPECT_TRUE(PhysicsWorld::get().ground_height(3.0f, -2.0f, 10.0f, &y));
    EXPECT_NEAR(y, 0.0f, 1e-3f);

    struct Case {
        const char* name;
        glm::vec3 at;
    };
    const Case cases[] = {
        {"3e38 each way", {3e38f, 5.0f, 3e38f}},
        {"-3e38 each way", {-3e38f, 5.0f, -3e38f}},
        {"past float range in x", {1e38f, 5.0f, -1e38f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PhysicsWorld::get().raycast({c.at.x, 50.0f, c.at.z}, {0, -1, 0}, 10.0f))
            << "nothing stands out there";
        w.body->position = c.at;
        w.body->velocity = {3e38f, -3e38f, 3e38f};
        w.body->move_and_slide(1.0f / 60.0f);
        const glm::vec3 p = w.body->position;
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    }
    EXPECT_FALSE(PhysicsWorld::get().ground_height(NAN, NAN, 10.0f, &y));
}

TEST(Physics, ShapesFollowTheirNodesAndFlags) {
    World w;
    CollisionShape3D* b = w.box({0, 0.5f, 0}, {2, 1, 2});
    size_t count = PhysicsWorld::get().shape_count();
    float h = 0;
    ASSERT_TRUE(PhysicsWorld::get().ground_height(0, 0, 10, &h));
    EXPECT_NEAR(h, 1.0f, 1e-4f);
    b->position.y = 2.5f;
    b->mark_dirty();
    ASSERT_TRUE(PhysicsWorld::get().ground_height(0, 0, 10, &h));
    EXPECT_NEAR(h, 3.0f, 1e-4f);
    EXPECT_FALSE(PhysicsWorld::get().ground_height(0, 0, 1.0f, &h));  // nothing below 1 m
    b->collision_layer = 2;
    EXPECT_FALSE(PhysicsWorld::get().ground_height(0, 0, 10, &h, 1));
    EXPECT_TRUE(PhysicsWorld::get().ground_height(0, 0, 10, &h, 2));
    b->disabled = true;
    EXPECT_FALSE(PhysicsWorld::get().ground_height(0, 0, 10, &h));
    w.root->remove_child(b);  // destroyed with the returned pointer
    EXPECT_EQ(PhysicsWorld::get().shape_count(), count - 1);
    // a shape under the body itself never blocks it
    auto* own = w.body->make_child<CollisionShape3D>("HitBox", CollisionShape3D::Shape::Box);
    own->box_size = glm::vec3(3);
    w.body->velocity = {1, 0, 0};
    w.body->move_and_slide(1.0f);
    EXPECT_NEAR(w.body->position.x, 1.0f, 1e-4f);
}

TEST(Physics, HeightGridQueries) {
    World w;
    auto h = [](float x, float z) { return 2.0f + 0.1f * x - 0.05f * z; };  // a plane: exact on every triangle
    CollisionShape3D* g = w.grid(112, 2.25f, -126, -126, h);
    g->position = {0, -1, 0};
    g->mark_dirty();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-120, 120);
    for (int i = 0; i < 50; ++i) {
        float x = u(rng), z = u(rng), out = 0;
        ASSERT_TRUE(PhysicsWorld::get().ground_height(x, z, 100, &out));
        EXPECT_NEAR(out, h(x, z) - 1, 1e-3f);
        ASSERT_TRUE(g->grid_height(x, z, &out));
        EXPECT_NEAR(out, h(x, z) - 1, 1e-3f);
    }
    float out;
    EXPECT_FALSE(g->grid_height(200, 0, &out));
    // a slanted ray meets the surface where the plane says
    glm::vec3 hit, n;
    ASSERT_TRUE(PhysicsWorld::get().raycast({-50, 40, 3}, {1, -1, 0.2f}, 200, &hit, &n));
    EXPECT_NEAR(hit.y, h(hit.x, hit.z) - 1, 1e-3f);
    EXPECT_GT(n.y, 0.9f);
}

// The grid's capsule contact leaves out the triangles a capsule cannot reach; what it gives must be
// the very bits the same triangles give tested one by one as a mesh: capsules over cell insides,
// near the diagonals and cell edges, touching, sunk a little and clear of the ground, on cells that
// are not square.
TEST(Physics, HeightGridContactIsItsTrianglesContact) {
    World w;
    CollisionShape3D* g = w.grid(30, 2.0f, -30, -30, [](float x, float z) {
        return 0.8f * std::sin(x * 0.7f) * std::cos(z * 0.45f) + 0.05f * x;
    });
    g->scale = {1.0f, 1.3f, 0.7f};
    g->mark_dirty();
    PhysicsWorld::get().impl()->refresh();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> xs(-27, 27), zs(-19, 19), lift(-0.4f, 0.9f), unit(0, 1);
    int touching = 0;
    for (int i = 0; i < 600; ++i) {
        float x = xs(rng), z = zs(rng);
        if (i % 3 == 0) z = x * 0.7f + 0.02f * unit(rng);  // along a diagonal
        if (i % 5 == 0) x = std::round(x / 2.0f) * 2.0f + 0.3f * unit(rng);  // by a cell edge
        float ground;
        ASSERT_TRUE(g->grid_height(x, z, &ground));
        const float r = 0.3f + 0.2f * unit(rng), half = 0.4f;
        const glm::vec3 a(x, ground + lift(rng), z);
        const CapsuleQuery q{a, a + glm::vec3(0, 2 * half, 0), r};
        const float skin = 0.01f, reach = r + skin;
        std::vector<glm::vec3> tris;
        shape_for_triangles(*g, {x - reach, z - reach}, {x + reach, z + reach},
                            [&](glm::vec3 p, glm::vec3 b, glm::vec3 c) {
                                tris.insert(tris.end(), {p, b, c});
                            });
        CollisionShape3D mesh("Near", CollisionShape3D::Shape::TriangleMesh);
        mesh.triangles = tris;
        mesh.mark_dirty();
        PhysicsWorld::get().impl()->refresh();
        ASSERT_LT(tris.size(), 32u * 3u);  // tested whole, in this order
        Contact from_grid, from_mesh;
        const bool hit_grid = capsule_contact(*g, q, skin, &from_grid);
        bool hit_mesh = capsule_contact(mesh, q, skin, &from_mesh);
        if (q.a.y < ground && (!hit_mesh || ground - q.a.y + r > from_mesh.depth)) {
            // below the surface the grid is solid: it pushes straight up unless a face pushes harder
            from_mesh.normal = glm::vec3(0, 1, 0);
            from_mesh.depth = ground - q.a.y + r;
            hit_mesh = true;
        }
        ASSERT_EQ(hit_grid, hit_mesh) << i;
        touching += hit_grid;
        if (!hit_grid) continue;
        EXPECT_EQ(from_grid.depth, from_mesh.depth) << i;
        EXPECT_EQ(from_grid.normal, from_mesh.normal) << i;
    }
    EXPECT_GT(touching, 200);
}

TEST(Physics, GridMatchesBruteForceWith500Colliders) {
    World w;
    std::mt19937 rng(20261113);
    std::uniform_real_distribution<float> pos(-60, 60), size(0.3f, 4.0f), angle(0, 6.28f);
    for (int i = 0; i < 500; ++i) {
        glm::vec3 p(pos(rng), size(rng) * 0.5f, pos(rng));
        switch (i % 4) {
        case 0: w.box(p, {size(rng), size(rng), size(rng)}, angle(rng)); break;
        case 1: w.upright(CollisionShape3D::Shape::Cylinder, p, size(rng) * 0.4f, size(rng)); break;
        case 2: w.upright(CollisionShape3D::Shape::Capsule, p, size(rng) * 0.3f, size(rng) + 0.5f); break;
        case 3: {
            glm::vec3 a = p, b = p + glm::vec3(size(rng), 0, 0), c = p + glm::vec3(0, size(rng), size(rng));
            w.mesh({a, b, c});
            break;
        }
        }
    }
    w.grid(40, 4.0f, -80, -80, [](float x, float z) { return -0.5f + 0.3f * std::sin(x * 0.1f) * std::cos(z * 0.1f); });
    PhysicsWorld& world = PhysicsWorld::get();
    PhysicsWorld::Impl& impl = *world.impl();
    impl.refresh();
    std::vector<CollisionShape3D*> found;
    std::uniform_real_distribution<float> dir(-1, 1), len(0.5f, 30);
    for (int i = 0; i < 300; ++i) {
        // box queries
        glm::vec3 lo(pos(rng), -1, pos(rng)), hi = lo + glm::vec3(len(rng), 3, len(rng));
        impl.query(lo, hi, ~0u, found);
        std::set<CollisionShape3D*> grid_set(found.begin(), found.end()), brute;
        for (CollisionShape3D* s : impl.shapes) {
            const auto& c = *s->cache;
            if (!s->disabled &&
                !(c.aabb_max.x < lo.x || c.aabb_min.x > hi.x || c.aabb_max.y < lo.y || c.aabb_min.y > hi.y ||
                  c.aabb_max.z < lo.z || c.aabb_min.z > hi.z))
                brute.insert(s);
        }
        EXPECT_EQ(grid_set, brute);
        EXPECT_EQ(grid_set.size(), found.size());  // each shape once
        // rays
        glm::vec3 o(pos(rng), 1 + 5 * (dir(rng) + 1), pos(rng)),
            d = glm::normalize(glm::vec3(dir(rng), dir(rng) - 0.5f, dir(rng)));
        float max_t = 80;
        glm::vec3 hit, n;
        bool got = world.raycast(o, d, max_t, &hit, &n);
        float best = max_t;
        bool any = false;
        for (CollisionShape3D* s : impl.shapes) {
            float t;
            glm::vec3 sn;
            if (!s->disabled && ray_shape(*s, o, d, 0, max_t, &t, &sn) && t < best) {
                best = t;
                any = true;
            }
        }
        ASSERT_EQ(got, any) << "ray " << i;
        if (got) { EXPECT_NEAR(glm::length(hit - o), best, 1e-3f) << "ray " << i; }
    }
}
