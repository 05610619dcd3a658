// The island's height field, water test, terrain mesh and the seeded layout of a fresh world.
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/world/harvest_node.h"
#include "game/world/island_terrain.h"
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <algorithm>
#include <cmath>

using T = IslandTerrain;

// Checks the island from its height formula up to a finished world. The height, water, colour and
// mesh tests call static functions of IslandTerrain by coordinates and need no scene, while the
// WorldFixture tests hang a terrain and a Resources node under one root and call build_world,
// which fills both. Harvest nodes are then read back as plain spots, in child order, and compared
// with the height function, the placement rules or a second build. A rebuild leaves the old nodes
// queued until SceneTree::flush_queued runs, so raw pointers to them must not be used after that
// call.
TEST(TerrainHeight, ReferencePointsAndWater) {
    struct Case {
        const char* what;
        float x, z, height, tol;
        bool water;
    };
    // A tol of 0 asks for the exact height. The rows at z = -125 and -125.01 pin the cave border
    // as a strict comparison: the border itself still gives the sea's -0.99, one centimetre
    // further north gives the floor's 0.5.
    const Case cases[] = {
        {"origin", 0.0f, 0.0f, 2.6f, 1e-6f, false},
        {"spring", -8.0f, -18.0f, 2.68f, 0.01f, false},
        {"camp", 22.0f, 24.0f, 1.14f, 0.01f, false},
        {"cave mouth", 8.0f, -20.0f, 0.53f, 0.01f, false},
        {"z = -125 is still the sea", 0.0f, -125.0f, -0.99f, 0.01f, true},
        {"just north of -125 is cave floor", 0.0f, -125.01f, 0.5f, 0.0f, false},
        {"radio trace in the river", 24.5f, 25.5f, 0.044f, 0.002f, true},
        {"68 m east", 68.0f, 0.0f, 0.0f, 1e-5f, true},
        {"68 m west", -68.0f, 0.0f, 0.0f, 1e-5f, true},
        {"68 m south", 0.0f, 68.0f, 0.0f, 1e-5f, true},
        {"68 m north", 0.0f, -68.0f, 0.0f, 1e-5f, true},
        {"shipwreck", -55.0f, -50.0f, -0.49f, 0.01f, true},
        {"coral island centre", 98.0f, 12.0f, 2.2f, 0.5f, false},
        {"open sea far out", 120.0f, -80.0f, -0.45f, 0.8f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(T::get_height_at(c.x, c.z), c.height, c.tol);
        EXPECT_EQ(T::is_water(c.x, c.z), c.water);
    }
}

TEST(TerrainHeight, CaveIsFlatDryFloorWhateverX) {
    // The cave rule depends on z alone, so x values far outside the island must give the same
    // constant. Exact equality shows that nothing of the island's own shape is blended in just
    // past the border.
    for (float x : {-200.0f, -14.0f, 0.0f, 8.0f, 18.0f, 98.0f, 300.0f}) {
        for (float z : {-125.001f, -141.0f, -155.0f, -169.0f, -900.0f}) {
            EXPECT_EQ(T::get_height_at(x, z), 0.5f) << x << ", " << z;
            EXPECT_FALSE(T::is_water(x, z)) << x << ", " << z;
        }
    }
}

// The water test answers inland without the height; it must still be the height's answer everywhere,
// the river's banks, the beaches, the coral islet's shore and the corners of its shortcuts included.
TEST(TerrainHeight, TheWaterTestIsTheHeightsAnswerEverywhere) {
    int water = 0, land = 0;
    // Quarter-metre steps are exact in binary, so the loops hit their end values without drift:
    // 801 by 601 points. The ASSERT stops at the first mismatch instead of printing thousands.
    for (float x = -75.0f; x <= 125.0f; x += 0.25f) {
        for (float z = -75.0f; z <= 75.0f; z += 0.25f) {
            // Ground less than 0.15 above WATER_LEVEL counts as water; a height exactly on that
            // limit is dry.
            const bool want = T::get_height_at(x, z) < T::WATER_LEVEL + 0.15f;
            ASSERT_EQ(T::is_water(x, z), want) << x << ", " << z;
            (want ? water : land)++;
        }
    }
    EXPECT_GT(water, 1000);  // the sweep crossed the river and the shore
    EXPECT_GT(land, 1000);
}

TEST(TerrainHeight, HighestAndDeepestGround) {
    float hi = -1e9f, lo = 1e9f;
    // The sweep covers the mesh's area, whose z ends at -86, so the cave floor beyond -125 plays
    // no part. Steps of 0.2 m can miss the exact peak or pit, hence the 0.02 tolerance.
    for (float x = T::GRID_MIN_X; x <= T::GRID_MAX_X; x += 0.2f) {
        for (float z = T::GRID_MIN_Z; z <= T::GRID_MAX_Z; z += 0.2f) {
            const float h = T::get_height_at(x, z);
            hi = std::max(hi, h);
            lo = std::min(lo, h);
        }
    }
    EXPECT_NEAR(hi, 4.03f, 0.02f);
    EXPECT_NEAR(lo, -1.21f, 0.02f);
}

TEST(TerrainColor, BandsByHeight) {
    struct Case {
        float h;
        const char* from;
        const char* to;
    };
    // Each band mixes between two colours; dry patches only lighten the grassland.
    const Case cases[] = {
        {-0.3f, "#0c4a6e", "#0c4a6e"}, {-0.05f, "#e8d29a", "#d9bf82"}, {0.41f, "#e8d29a", "#d9bf82"},
        {1.85f, "#2c7a3f", "#256b36"}, {4.0f, "#2c7a3f", "#256b36"},
    };
    for (const Case& c : cases) {
        // The colour's mix varies with x and z, so several x values at one height test the band's
        // limits rather than a single blend.
        for (float x : {0.0f, 3.3f, 17.9f, -40.2f}) {
            const glm::vec4 col = T::_height_color({x, c.h, 11.0f});
            const glm::vec4 a = color_hex(c.from), b = color_hex(c.to);
            for (int k = 0; k < 3; k++) {
                // The first colour of a pair may be the lighter or the darker one, so the limits
                // are ordered for each channel. Where both are the same, as at -0.3, the result
                // must be that colour within 1e-5.
                EXPECT_GE(col[k], std::min(a[k], b[k]) - 1e-5f) << c.h;
                EXPECT_LE(col[k], std::max(a[k], b[k]) + 1e-5f) << c.h;
            }
        }
    }
    // Grassland: green dominates, and differs from the high ground's darker greens.
    const glm::vec4 grass = T::_height_color({5.0f, 1.0f, 5.0f});
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, color_hex("#2c7a3f").g);
}

TEST(TerrainColor, NeighbouringCornersShadeAlike) {
    // The shade's noise runs on smoothly, also across its own lattice lines (the lattice is 7 m,
    // turned 30 degrees), and stays in [0, 1).
    for (double t = -60.0; t < 60.0; t += 0.37) {
        // The samples follow a slanted line, so they cross the turned lattice in both of its
        // directions.
        const double x = t, z = 0.61 * t + 3.0;
        const double n = T::_ground_noise(x, z);
        EXPECT_GE(n, 0.0);
        EXPECT_LT(n, 1.0);
        // A step of 0.0001 m may change the noise by 0.001 at most, a slope of 10 per metre.
        // Smooth noise on a 7 m lattice stays far below that, while a jump at a lattice line would
        // exceed it.
        EXPECT_NEAR(T::_ground_noise(x + 1e-4, z), n, 1e-3) << x;
        EXPECT_NEAR(T::_ground_noise(x, z + 1e-4), n, 1e-3) << x;
    }
    // Two corners of one grassland cell edge differ by a small part of the band's range, so no
    // triangle stands out from its neighbours (a hash per corner differs by up to the whole range).
    const float cell_x = (T::GRID_MAX_X - T::GRID_MIN_X) / T::MESH_RES;
    const float cell_z = (T::GRID_MAX_Z - T::GRID_MIN_Z) / T::MESH_RES;
    const glm::vec4 light = color_hex("#5cb85e"), dark = color_hex("#3f9e4d");
    float worst = 0.0f, spread_lo = 1.0f, spread_hi = 0.0f;
    int edges = 0;
    for (int j = 0; j < T::MESH_RES; j++) {
        for (int i = 0; i < T::MESH_RES; i++) {
            const float x = T::GRID_MIN_X + i * cell_x, z = T::GRID_MIN_Z + j * cell_z;
            // The height is fixed at 1.0 instead of taken from the ground, so the whole grid is
            // coloured as grassland and the river or beach cannot disturb the comparison.
            const Vector3 p(x, 1.0f, z);
            // Pairing a corner with its +x and +z neighbours visits an edge once. With 112 cells a
            // side that makes 2 x 112 x 112 = 25088 edges, of which over 20000 must remain after
            // the dry ones are skipped.
            for (const Vector3& q : {Vector3(x + cell_x, 1.0f, z), Vector3(x, 1.0f, z + cell_z)}) {
                const glm::vec4 a = T::_height_color(p), b = T::_height_color(q);
                // The light green has the higher red of the two grass colours, so no plain mix can
                // pass it. More red than that can come only from a dry patch.
                const bool dry = a.r > light.r + 1e-4f || b.r > light.r + 1e-4f;
                if (dry) continue;  // a dry patch is meant to stand out
                // Dividing by the distance between the two greens gives a share of the band: 0 is
                // no difference, 1 is a jump from dark to light.
                worst = std::max(worst, std::fabs(a.g - b.g) / (light.g - dark.g));
                spread_lo = std::min(spread_lo, (a.g - dark.g) / (light.g - dark.g));
                spread_hi = std::max(spread_hi, (a.g - dark.g) / (light.g - dark.g));
                edges++;
            }
        }
    }
    EXPECT_GT(edges, 20000);
    EXPECT_LT(worst, 0.35f);
    // and the grass still spans most of the way between its two greens
    EXPECT_LT(spread_lo, 0.2f);  // up to where the dry patches begin
    EXPECT_GT(spread_hi, 0.8f);
}

TEST(TerrainColor, HashIsInUnitRange) {
    for (int i = 0; i < 2000; i++) {
        // Both arguments run through positive and negative values, x from -400 to about 1061 and z
        // from 90 down to about -664. A fraction taken by truncation would turn negative there and
        // fail.
        const double v = T::_hash01(i * 0.731 - 400.0, i * -0.377 + 90.0);
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
}

TEST(TerrainMesh, GridOfUnsharedTrianglesOnTheHeightField) {
    MeshPtr mesh = T::_build_terrain_mesh();
    ASSERT_TRUE(mesh);
    // Two triangles in each of 112 x 112 cells make 25088, and with no corner shared between
    // triangles there are three vertices for each.
    EXPECT_EQ(mesh->triangle_count(), size_t(25088));
    EXPECT_EQ(mesh->vertex_count(), size_t(25088 * 3));
    // Colours and normals run parallel to the positions; the loop below indexes normals with a
    // position's index, so a shorter array has to stop the test here.
    ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
    // A stride of 97 leaves remainder 1 when divided by 3, so successive samples move through the
    // first, second and third corners of triangles instead of testing one corner throughout.
    for (size_t i = 0; i < mesh->positions.size(); i += 97) {
        const glm::vec3 p = mesh->positions[i];
        EXPECT_NEAR(p.y, T::get_height_at(p.x, p.z), 1e-4f);
        EXPECT_GT(mesh->normals[i].y, 0.0f) << "terrain faces up";
    }
    for (const glm::vec3& p : mesh->positions) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_z = std::min(min_z, p.z);
        max_z = std::max(max_z, p.z);
    }
    EXPECT_NEAR(min_x, -86.0f, 1e-3f);
    EXPECT_NEAR(max_x, 134.0f, 1e-3f);
    EXPECT_NEAR(min_z, -86.0f, 1e-3f);
    EXPECT_NEAR(max_z, 86.0f, 1e-3f);
    // Counter-clockwise seen from above.
    for (size_t t = 0; t < mesh->indices.size(); t += 3 * 331) {
        // The stride is a multiple of 3, so t stays on a triangle's first index. As 331 is odd,
        // even and odd triangles take turns. For a = (0,0,0), b = (0,0,1), c = (1,0,0) the cross
        // product's y is +1, which faces up.
        const glm::vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
                        c = mesh->positions[mesh->indices[t + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

// A scene with the terrain and the harvest-node container, as the controller holds them.
struct WorldFixture : ::testing::Test {
    Node root{"Main"};
    IslandTerrain* terrain = nullptr;
    Node* resources = nullptr;
    // Makes the nodes but builds no world, so a test can hold the terrain before its first
    // build_world.
    void SetUp() override {
        terrain = root.make_child<IslandTerrain>();
        resources = root.make_child<Node>("Resources");
    }
    // Frees what a rebuild queued while root is still alive, since the fixture's members are
    // destroyed after this; otherwise the queue would carry over into the next test.
    void TearDown() override { SceneTree::get().flush_queued(); }

    struct Spot {
        std::string kind;
        glm::vec3 pos;
        float scale;
    };
    // Copies values out of the nodes, so a layout can still be compared after its nodes are freed.
    // Nodes queued for deletion are left out, which keeps a discarded world from being counted
    // with the new one.
    static std::vector<Spot> layout(Node* parent) {
        std::vector<Spot> out;
        for (Node* n : parent->children()) {
            auto* h = dynamic_cast<HarvestNode3D*>(n);
            if (h && !h->is_queued_for_deletion()) out.push_back({h->kind, h->position, h->scale.x});
        }
        return out;
    }
    static int count_kind(const std::vector<Spot>& spots, const std::string& kind) {
        int n = 0;
        for (const Spot& s : spots) n += s.kind == kind;
        return n;
    }
};

TEST_F(WorldFixture, BuildsTerrainColliderSeaAndNodes) {
    terrain->build_world(resources);
    EXPECT_EQ(terrain->name(), "IslandTerrain");
    auto* mesh = terrain->get_node_as<MeshInstance3D>("TerrainMesh");
    // Has to stop the test on failure, because the next line dereferences the material.
    ASSERT_TRUE(mesh && mesh->material);
    const Material& m = *mesh->material;
    EXPECT_TRUE(m.vertex_color_albedo);
    EXPECT_FLOAT_EQ(m.roughness, 0.86f);
    EXPECT_FLOAT_EQ(m.normal_scale, 0.3f);
    EXPECT_EQ(m.uv_scale, glm::vec2(2.0f));
    ASSERT_TRUE(m.normal_texture && m.albedo_texture);
    EXPECT_EQ(m.normal_texture->width, 128);

    auto* collider = terrain->get_node_as<CollisionShape3D>("TerrainCollider");
    ASSERT_TRUE(collider);
    // The collider is the drawn mesh: a grid of its 113 x 113 corners, and its surface is the
    // mesh's triangles wherever a body stands (the cells' inner points and their diagonals too).
    EXPECT_EQ(collider->shape, CollisionShape3D::Shape::HeightGrid);
    EXPECT_EQ(collider->heights.size(), size_t(113 * 113));
    // These points lie off the grid's corners, so they test the interpolation within a triangle.
    // The last two are 0.1 m inside the grid's edges.
    for (const glm::vec2 p : {glm::vec2(20.0f, 22.0f), glm::vec2(18.3f, 24.9f), glm::vec2(-40.7f, 13.1f),
                              glm::vec2(97.5f, 11.2f), glm::vec2(-85.9f, 85.9f), glm::vec2(133.9f, -85.9f)}) {
        float h = 0.0f;
        ASSERT_TRUE(collider->grid_height(p.x, p.y, &h)) << p.x << ", " << p.y;
        EXPECT_NEAR(h, T::_mesh_height_at(p.x, p.y), 1e-4f) << p.x << ", " << p.y;
        float ray = 0.0f;
        // The same surface has to come back through the physics world, asked from 5 cm above the
        // collider's own answer.
        ASSERT_TRUE(PhysicsWorld::get().ground_height(p.x, p.y, h + 0.05f, &ray)) << p.x << ", " << p.y;
        EXPECT_NEAR(ray, T::_mesh_height_at(p.x, p.y), 1e-4f) << p.x << ", " << p.y;
    }

    auto* sea = terrain->get_node_as<MeshInstance3D>("Sea");
    ASSERT_TRUE(sea && terrain->water_mat);
    EXPECT_EQ(sea->material, terrain->water_mat);
    EXPECT_EQ(terrain->water_mat->shader, Material::Shader::Sea);
    for (const char* p : {"sky_tint", "sun_tint", "sun_dir"}) EXPECT_TRUE(terrain->water_mat->params.count(p)) << p;
    // 24 is the middle of the terrain's x range, (-86 + 134) / 2. The sea's 640 by 520 m reaches
    // well past the terrain's 220 by 172 m.
    EXPECT_EQ(sea->position, glm::vec3(24.0f, 0.0f, 0.0f));
    EXPECT_NEAR(sea->mesh->aabb_max.x - sea->mesh->aabb_min.x, 640.0f, 0.01f);
    EXPECT_NEAR(sea->mesh->aabb_max.z - sea->mesh->aabb_min.z, 520.0f, 0.01f);

    const auto spots = layout(resources);
    EXPECT_EQ(count_kind(spots, "CRYSTAL_ROCK"), 5);
    EXPECT_GT(count_kind(spots, "TREE"), 20);
    EXPECT_GT(count_kind(spots, "ROCK"), 10);
    EXPECT_GT(count_kind(spots, "BUSH"), 10);
    EXPECT_GT(count_kind(spots, "IRON_ROCK"), 3);
    EXPECT_GT(count_kind(spots, "PALM"), 3);
    // The ceiling is 235 nodes, in which the 5 crystals and the 8 palm spots are fixed places.
    EXPECT_LE(int(spots.size()), 5 + 200 + 22 + 8);
}

TEST_F(WorldFixture, TwoFreshWorldsHaveTheSameLayout) {
    terrain->build_world(resources);
    const auto first = layout(resources);

    // A second terrain object, and the same one rebuilt after other draws, give the same spots.
    Node other_root;
    auto* other = other_root.make_child<IslandTerrain>();
    auto* other_res = other_root.make_child<Node>("Resources");
    // Moves the generator on before the build, so the layouts can match only if build_world does
    // not depend on the state it finds.
    other->rng.randf();
    other->build_world(other_res);
    terrain->rng.randf();
    terrain->build_world(resources);
    SceneTree::get().flush_queued();

    for (Node* parent : {other_res, resources}) {
        const auto again = layout(parent);
        ASSERT_EQ(again.size(), first.size());
        for (size_t i = 0; i < first.size(); i++) {
            // Exact equality is intended, for floats too: the same draws in the same order must
            // give identical values, and a change in the order of creation fails here as well.
            EXPECT_EQ(again[i].kind, first[i].kind) << i;
            EXPECT_EQ(again[i].pos, first[i].pos) << i;
            EXPECT_EQ(again[i].scale, first[i].scale) << i;
        }
    }
}

TEST_F(WorldFixture, RebuildDiscardsTheOldWorldAtFrameEnd) {
    terrain->build_world(resources);
    const int nodes = resources->child_count();
    auto* old_collider = terrain->get_node_as<CollisionShape3D>("TerrainCollider");
    // Both old pointers stay valid only until flush_queued below, so the checks on them come
    // first.
    auto* old_node = dynamic_cast<HarvestNode3D*>(resources->child(0));
    terrain->build_world(resources);
    // Until the frame ends the old world still exists, but it neither shows nor collides.
    EXPECT_TRUE(old_node->is_queued_for_deletion());
    EXPECT_FALSE(old_node->visible);
    EXPECT_TRUE(old_node->collider->disabled);
    EXPECT_TRUE(old_collider->disabled);
    // The new world's nodes answer to their own names already.
    auto* new_collider = terrain->get_node_as<CollisionShape3D>("TerrainCollider");
    ASSERT_TRUE(new_collider);
    EXPECT_NE(new_collider, old_collider);
    EXPECT_FALSE(new_collider->disabled);
    SceneTree::get().flush_queued();
    // The count returns to the first build's because the old nodes are gone and the new layout has
    // as many; before the flush both sets hang under resources.
    EXPECT_EQ(resources->child_count(), nodes);
    EXPECT_TRUE(terrain->get_node("TerrainCollider"));
    EXPECT_TRUE(terrain->get_node("Sea"));
}

TEST_F(WorldFixture, LayoutRules) {
    terrain->build_world(resources);
    const auto spots = layout(resources);
    const glm::vec2 coral = T::CORAL_ISLAND_CENTER;
    // Starts with three points to be kept clear, among them the origin and the cave mouth, and
    // grows by each main-island node, so a pair of nodes is compared once.
    std::vector<glm::vec2> main_spots = {{0, 0}, {8, -20}, {0, 58}};
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.kind);
        const glm::vec2 flat(s.pos.x, s.pos.z);
        if (s.kind == "CRYSTAL_ROCK") {
            EXPECT_FLOAT_EQ(s.pos.y, 0.5f);
            EXPECT_FLOAT_EQ(s.scale, 1.15f);
            continue;
        }
        // Palms are held to this too. It is the height function itself, not the mesh's triangles,
        // which can differ from it between corners.
        EXPECT_FLOAT_EQ(s.pos.y, T::get_height_at(s.pos.x, s.pos.z)) << "stands on the exact ground";
        const bool on_coral = glm::length(flat - coral) <= 18.73f && s.pos.x > 70.0f;
        // Comes before the coral test, so palms have their own lower height limit of 0.3 and stay
        // out of main_spots: the spacing rule does not apply to them.
        if (s.kind == "PALM") {
            EXPECT_GE(s.pos.y, 0.3f);
            EXPECT_GE(s.scale, 0.9f);
            EXPECT_LE(s.scale, 1.2f);
        } else if (on_coral) {
            EXPECT_TRUE(s.kind == "IRON_ROCK" || s.kind == "TREE");
            EXPECT_GE(s.pos.y, 0.45f);
            EXPECT_GE(glm::length(flat - coral), 2.0f - 1e-3f);
        } else {
            EXPECT_TRUE(s.kind == "TREE" || s.kind == "ROCK" || s.kind == "BUSH");
            EXPECT_GE(s.pos.y, 0.45f);
            EXPECT_LE(std::fabs(s.pos.x), 57.8f);
            EXPECT_LE(std::fabs(s.pos.z), 57.8f);
            for (const glm::vec2& t : main_spots) EXPECT_GT(glm::length(t - flat), 3.4f);
            // Added after the distance check; the other way round the node would meet itself at
            // distance 0 and fail.
            main_spots.push_back(flat);
            if (s.kind == "TREE") {
                EXPECT_GE(s.scale, 0.85f);
                EXPECT_LE(s.scale, 1.35f);
            }
            if (s.kind == "ROCK") {
                EXPECT_GE(s.scale, 0.8f);
                EXPECT_LE(s.scale, 1.3f);
            }
            if (s.kind == "BUSH") {
                EXPECT_GE(s.scale, 0.9f);
                EXPECT_LE(s.scale, 1.25f);
            }
        }
    }
}

TEST_F(WorldFixture, CaveCrystalsAndPalmGroveStandAtTheirSpots) {
    terrain->build_world(resources);
    const auto spots = layout(resources);
    const glm::vec3 c = T::CAVE_INTERIOR_CENTER;
    const glm::vec3 crystals[] = {c + glm::vec3(-9, 0.5f, -8), c + glm::vec3(9, 0.5f, -8), c + glm::vec3(-10, 0.5f, 3),
                                  c + glm::vec3(10, 0.5f, 3), c + glm::vec3(0, 0.5f, -11)};
    // These pairs are x and z, so p.y below is a z coordinate, not a height.
    const glm::vec2 palms[] = {{55, 5}, {60, 25}, {48, 40}, {30, 55}, {-5, 55}, {45, -25}, {58, 20}, {52, 32}};
    std::vector<glm::vec3> found_crystals;
    std::vector<glm::vec2> found_palms;
    for (const Spot& s : spots) {
        if (s.kind == "CRYSTAL_ROCK") found_crystals.push_back(s.pos);
        if (s.kind == "PALM") found_palms.emplace_back(s.pos.x, s.pos.z);
    }
    ASSERT_EQ(found_crystals.size(), 5u);
    // Compared by index, so the crystals' order of creation is fixed as well as their places.
    for (int i = 0; i < 5; i++) EXPECT_EQ(found_crystals[size_t(i)], crystals[i]);
    std::vector<glm::vec2> expected_palms;
    // A palm spot on ground below 0.3 gets no palm, so the expected list is filtered by the same
    // height rule and keeps its order.
    for (const glm::vec2& p : palms)
        if (T::get_height_at(p.x, p.y) >= 0.3f) expected_palms.push_back(p);
    EXPECT_EQ(found_palms, expected_palms);
}
