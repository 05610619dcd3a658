// The island's landmarks and dressing: where they stand, the walkable cave, the stream, the seeded
// grass, flowers and props, the dead trees' model rule, the east-beach dock, and repeatable worlds.
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/world/harvest_node.h"
#include "game/world/island_terrain.h"
#include "game/world/mloader.h"
#include "game/world/scatter.h"
#include "spine_fixture.h"
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>

using T = IslandTerrain;

namespace {

// Siblings of one name are told apart by a number: "Stone", "Stone2", "Stone3".
bool is_named(const std::string& actual, const std::string& name) {
    // A name shorter than the wanted one also differs here, so the second test starts within the
    // string or right at its end.
    if (actual.compare(0, name.size(), name) != 0) return false;
    // Only digits may follow the name. "Stone" itself and "Stone12" match, while "StoneArch" does
    // not.
    return actual.find_first_not_of("0123456789", name.size()) == std::string::npos;
}

// Each test gets a freshly built world. The terrain and the resources node hang under root, which
// as a member outlives TearDown, so queued deletions are flushed while the tree still stands.
struct LandmarkWorld : ::testing::Test {
    Node root{"Main"};
    IslandTerrain* terrain = nullptr;
    Node* resources = nullptr;
    void SetUp() override {
        // The model directory is static state of the loader and must be set before build_world.
        // Pointing it at a folder without models makes the results independent of installed files;
        // TearDown puts the usual directory back for later tests.
        MLoader::set_base_dir(::testing::TempDir() + "landmarks_no_models");
        terrain = root.make_child<IslandTerrain>();
        resources = root.make_child<Node>("Resources");
        terrain->build_world(resources);
    }
    void TearDown() override {
        SceneTree::get().flush_queued();
        MLoader::set_base_dir(MLoader::BASE);
    }

    // Searches the whole subtree depth first and lists a node before its descendants, siblings in
    // child order. Tests rely on that order when they index the arches, the dead trees and the
    // stream segments. The starting node must not be null.
    template <class N>
    std::vector<N*> all_named(Node* from, const std::string& name) {
        std::vector<N*> out;
        for (Node* c : from->children()) {
            // Nodes replaced by a rebuild stay in the tree until the queue is flushed; skipping
            // them, with all below them, avoids counting old and new together.
            if (c->is_queued_for_deletion()) continue;
            if (auto* n = dynamic_cast<N*>(c); n && is_named(c->name(), name)) out.push_back(n);
            for (N* d : all_named<N>(c, name)) out.push_back(d);
        }
        return out;
    }
    static std::vector<Vector3> instance_positions(const MultiMeshInstance3D* mm) {
        std::vector<Vector3> out;
        // The fourth column of a glm matrix holds the translation. The node's own transform is not
        // applied, so these are positions relative to the multimesh node.
        for (const glm::mat4& m : mm->transforms) out.emplace_back(m[3]);
        return out;
    }
    std::vector<Vector3> grass_positions() {
        std::vector<Vector3> out;
        for (const char* item : {"ScatterGrass/GrassItem0", "ScatterGrass/GrassItem1"}) {
            Node* n = terrain->get_node(item);
            // A missing grass item adds nothing here; the carpet test checks separately that both
            // are present.
            if (!n) continue;
            for (Node* c : n->children())
                if (auto* mm = dynamic_cast<MultiMeshInstance3D*>(c))
                    for (const Vector3& p : instance_positions(mm)) out.push_back(p);
        }
        return out;
    }
};

glm::vec3 emission_of(const Node* n) {
    // The cast yields null for a missing node as well as for one of another type. Both then return
    // -1 in all channels, which no colour from a hex code equals, so the comparison fails instead
    // of crashing.
    auto* mi = dynamic_cast<const MeshInstance3D*>(n);
    return mi && mi->material ? mi->material->emission : glm::vec3(-1.0f);
}

}  // namespace

TEST_F(LandmarkWorld, LandmarksStandAtTheirPlaces) {
    // The spring's pool sits on the ground at the spring, ringed by five stones 2 m out.
    const float spring_y = T::get_height_at(T::SPRING_POS.x, T::SPRING_POS.z);
    auto* pool = terrain->get_node_as<MeshInstance3D>("Spring/Pool");
    ASSERT_TRUE(pool);
    // The place is written out in numbers while the height comes from SPRING_POS, so moving the
    // constant alone makes this fail.
    EXPECT_EQ(pool->position, Vector3(-8.0f, spring_y + 0.1f, -18.0f));
    const auto stones = all_named<MeshInstance3D>(terrain->get_node("Spring"), "Stone");
    ASSERT_EQ(stones.size(), 5u);
    for (const MeshInstance3D* s : stones)
        EXPECT_NEAR(glm::length(glm::vec2(s->position.x + 8.0f, s->position.z + 18.0f)), 2.0f, 1e-4f);

    // Two portal arches: blue at the cave mouth on the ground, amber inside the room.
    const auto arches = all_named<Node3D>(terrain, "PortalArch");
    ASSERT_EQ(arches.size(), 2u);
    EXPECT_EQ(arches[0]->position, Vector3(8.0f, T::get_height_at(8.0f, -20.0f), -20.0f));
    // This arch hangs deeper in the tree than the first, so its global position is compared; the
    // list order puts the cave mouth's arch first.
    EXPECT_EQ(arches[1]->global_position(), T::CAVE_INTERIOR_CENTER + Vector3(0.0f, 0.5f, 12.5f));
    EXPECT_EQ(emission_of(arches[0]->get_node("Ring")), glm::vec3(color_hex("#38bdf8")));
    EXPECT_EQ(emission_of(arches[1]->get_node("Ring")), glm::vec3(color_hex("#f59e0b")));
    EXPECT_EQ(all_named<MeshInstance3D>(arches[0], "Stone").size(), 3u);

    auto* wreck = terrain->get_node_as<Node3D>("BeachWreck");
    ASSERT_TRUE(wreck);
    EXPECT_EQ(wreck->position, Vector3(54.0f, T::get_height_at(54.0f, 30.0f) + 0.35f, 30.0f));
    EXPECT_EQ(wreck->rotation, Vector3(0.0f, 0.6f, 0.28f));
    // _mesh_height_at gives the ground as it is drawn, which is what would hide a plank, so it is
    // used here in place of get_height_at.
    for (const MeshInstance3D* plank : all_named<MeshInstance3D>(terrain, "LoosePlank"))
        EXPECT_GE(plank->position.y, T::_mesh_height_at(plank->position.x, plank->position.z)) << "not buried";

    auto* light = terrain->get_node_as<Light3D>("CaveRoom/CaveLight");
    ASSERT_TRUE(light);
    EXPECT_EQ(light->global_position(), T::CAVE_INTERIOR_CENTER + Vector3(0.0f, 4.5f, -4.0f));
    EXPECT_FLOAT_EQ(light->energy, 2.4f);
    EXPECT_FLOAT_EQ(light->range, 25.0f);

    // Without model files each dead tree stands as its bare stand-in at its spot by the cave mouth.
    const auto dead = all_named<Node3D>(terrain, "DeadTree");
    ASSERT_EQ(dead.size(), 3u);
    const glm::vec2 spots[] = {{3.5f, -17.5f}, {12.8f, -18.2f}, {4.8f, -23.5f}};
    for (int i = 0; i < 3; i++) {
        // The trees are matched to the spots by index, so the building order counts. Their turn
        // about the vertical is left unchecked because it differs between worlds; only the lean is
        // bounded, to 0.08 either way.
        EXPECT_LT(glm::length(glm::vec2(dead[size_t(i)]->position.x, dead[size_t(i)]->position.z) - spots[i]), 1e-4f);
        EXPECT_TRUE(dead[size_t(i)]->get_node("Trunk"));
        EXPECT_LE(std::fabs(dead[size_t(i)]->rotation.z), 0.08f);
    }
}

TEST_F(LandmarkWorld, MerchantPierIsWalkableAndTheBoatFloats) {
    PhysicsWorld& physics = PhysicsWorld::get();
    const Vector3 dock = T::MERCHANT_DOCK_POS;
    // The merchant is met at the dock position: the deck reaches it and runs out over the sea.
    for (float z : {dock.z, dock.z + 6.0f, dock.z + 14.0f}) {
        float top = 0.0f;
        ASSERT_TRUE(physics.ground_height(dock.x, z, 6.0f, &top)) << z;
        EXPECT_NEAR(top, 1.0f, 0.02f) << z;
        EXPECT_GE(top, T::get_height_at(dock.x, z)) << "the deck is never buried, z " << z;
    }

    Node3D* boat = terrain->merchant_boat;
    ASSERT_TRUE(boat);
    EXPECT_EQ(boat->parent(), terrain);
    ASSERT_TRUE(boat->get_node("Hull") && boat->get_node("Mast") && boat->get_node("Sail") && boat->get_node("Flag"));
    EXPECT_TRUE(T::is_water(boat->position.x, boat->position.z));
    // At the lowest point of its bob the hull's keel stays clear of the sea floor all along it.
    const float keel = 0.15f - 0.06f - 0.35f;
    for (float dx : {-1.2f, 1.2f})
        for (float dz : {-2.3f, 0.0f, 2.3f})
            EXPECT_LT(T::get_height_at(boat->position.x + dx, boat->position.z + dz), keel) << dx << ", " << dz;
}

TEST_F(LandmarkWorld, CaveRoomFloorIsWalkableAtTheCrystalsAndWallsHold) {
    PhysicsWorld& physics = PhysicsWorld::get();
    const Vector3 c = T::CAVE_INTERIOR_CENTER;
    int crystals = 0;
    for (Node* n : resources->children()) {
        auto* h = dynamic_cast<HarvestNode3D*>(n);
        // Other harvest nodes share this parent, so only the crystals are taken; the count after
        // the loop ensures that the checks ran for all five.
        if (!h || h->kind != "CRYSTAL_ROCK") continue;
        crystals++;
        // Where the player stands to mine it: 1.8 m toward the room's middle.
        const glm::vec2 to_mid = glm::normalize(glm::vec2(c.x - h->position.x, c.z - h->position.z));
        // Stepping toward the middle keeps the tested spot inside the room: a crystal 10 east of
        // the centre is mined from 8.2 east of it.
        const glm::vec2 stand = glm::vec2(h->position.x, h->position.z) + to_mid * 1.8f;
        float floor = 0.0f;
        ASSERT_TRUE(physics.ground_height(stand.x, stand.y, 3.0f, &floor));
        EXPECT_NEAR(floor, 0.5f, 1e-3f);
        EXPECT_FLOAT_EQ(h->position.y, 0.5f) << "the crystal rests on the floor";
    }
    EXPECT_EQ(crystals, 5);

    struct Run {
        const char* toward;
        glm::vec3 start, dir;
    };
    const Run runs[] = {
        {"east", c + glm::vec3(0.0f, 0.6f, 0.0f), {1, 0, 0}},
        {"west", c + glm::vec3(0.0f, 0.6f, 0.0f), {-1, 0, 0}},
        {"north", c + glm::vec3(3.0f, 0.6f, 0.0f), {0, 0, -1}},
        {"south", c + glm::vec3(3.0f, 0.6f, 0.0f), {0, 0, 1}},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.toward);
        CharacterBody3D body("Walker");
        body.position = r.start;
        // Six seconds at 60 steps a second and a speed of 7 would cover 42 with nothing in the
        // way, far more than the distance to a wall, so a body still inside was held by one.
        for (int i = 0; i < 6 * 60; i++) {
            // The velocity is set anew on each step, so whatever move_and_slide leaves in it has
            // no effect. The constant downward part keeps the body pressed to the floor.
            body.velocity = r.dir * 7.0f + glm::vec3(0.0f, -9.8f, 0.0f);
            body.move_and_slide(1.0f / 60.0f);
        }
        const glm::vec3 off = body.position - c;
        // The limit is 15.25 from the centre. Both axes are checked for each run, which also
        // catches a body that slips out sideways.
        EXPECT_LT(std::fabs(off.x), 16.0f - 0.75f);
        EXPECT_LT(std::fabs(off.z), 16.0f - 0.75f);
        // Projecting the distance covered on the direction of the run makes it positive for all
        // four. Without this, a body stuck at its start would pass the wall checks.
        EXPECT_GT(glm::dot(off - (r.start - c), r.dir), 10.0f) << "it did walk up to the wall";
        EXPECT_NEAR(body.position.y, 0.5f, 0.05f) << "on the floor";
    }
}

// The test follows the segments in order and recomputes the rule for the course: steps of 2.2, a
// possible turn only at every third segment and only toward lower ground, and an end at the shore
// or after 16 segments.
TEST_F(LandmarkWorld, StreamRunsDownhillFromTheSpringToTheShore) {
    std::vector<glm::vec2> points;
    for (const MeshInstance3D* s : all_named<MeshInstance3D>(terrain->get_node("Spring"), "StreamSegment"))
        points.emplace_back(s->position.x, s->position.z);
    ASSERT_GE(points.size(), 2u);
    ASSERT_LE(points.size(), 16u);
    EXPECT_EQ(points[0], glm::vec2(T::SPRING_POS.x, T::SPRING_POS.z));
    // The course has this heading before any turn, so the first steps must follow it, about (0.93,
    // 0.37).
    glm::vec2 dir = glm::normalize(glm::vec2(1.0f, 0.4f));
    for (size_t i = 0; i < points.size(); i++) {
        const float h = T::get_height_at(points[i].x, points[i].y);
        EXPECT_GE(h, 0.25f) << "segment " << i << " lies on land";
        if (i + 1 == points.size()) break;
        // Dividing by the step length turns the offset into a unit vector, so the next line checks
        // the spacing of the segments.
        const glm::vec2 next_dir = (points[i + 1] - points[i]) / 2.2f;
        EXPECT_NEAR(glm::length(next_dir), 1.0f, 1e-3f);
        // Turns are allowed on leaving segments 2, 5, 8 and so on. There the heading is either
        // kept or leads to a point 2.5 ahead that lies lower than the segment itself.
        if (i % 3 == 2) {
            const glm::vec2 probe = points[i] + next_dir * 2.5f;
            const bool kept = glm::length(next_dir - dir) < 1e-3f;
            EXPECT_TRUE(kept || T::get_height_at(probe.x, probe.y) < h) << "segment " << i << " steers downhill only";
        } else {
            EXPECT_LT(glm::length(next_dir - dir), 1e-3f) << "only every third segment steers";
        }
        dir = next_dir;
    }
    // Fewer than 16 segments means the stream ended early, which is right only if one more step
    // would fall below the land limit of 0.25.
    if (points.size() < 16) {
        const glm::vec2 beyond = points.back() + dir * 2.2f;
        EXPECT_LT(T::get_height_at(beyond.x, beyond.y), 0.25f) << "it stopped at the shore";
    }
}

TEST(Scatter, PoissonPointsKeepTheirDistanceAndRepeat) {
    const ScatterBox box{{5.0f, 2.0f, -3.0f}, {40.0f, 8.0f, 30.0f}};
    // Two generators with the same seed must give identical lists, so the points may depend on
    // nothing but the generator, the box and the distance.
    Rng a(42), b(42);
    const auto pts = scatter_poisson_disc(a, box, 2.4f);
    EXPECT_EQ(scatter_poisson_disc(b, box, 2.4f), pts);
    // A filled disc packing: far more than a grid of 2.4 m cells' worth of half-filled space.
    EXPECT_GT(pts.size(), size_t(40 * 30 / (2.4 * 2.4) * 0.5));
    for (size_t i = 0; i < pts.size(); i++) {
        // The box is given by centre and full size: x runs from 5 - 20 to 5 + 20 and z from -3 -
        // 15 to -3 + 15. The points lie on the level of the centre, y 2.
        EXPECT_GE(pts[i].x, -15.0f);
        EXPECT_LT(pts[i].x, 25.0f);
        EXPECT_GE(pts[i].z, -18.0f);
        EXPECT_LT(pts[i].z, 12.0f);
        EXPECT_EQ(pts[i].y, 2.0f);
        for (size_t j = i + 1; j < pts.size(); j++)
            ASSERT_GE(glm::length(glm::vec2(pts[i].x - pts[j].x, pts[i].z - pts[j].z)), 2.4f - 1e-4f) << i << ", " << j;
    }

    // The projection keeps the hits, drops the misses, and casts within its range only.
    const std::vector<Vector3> three = {{0, 2, 0}, {10, 2, 0}, {20, 2, 0}};
    const ScatterRay ray = [](float x, float, float y_from, float y_to, float* out) {
        const float ground = x < 15.0f ? x * 0.1f : -20.0f;  // the third lies out of reach
        if (ground > y_from || ground < y_to) return false;
        *out = ground;
        return true;
    };
    // The ray gives ground 0 at x 0 and 1 at x 10, while the ground at x 20 is too deep. Two
    // points remain, in their input order and with y replaced by the ground height.
    const auto grounded = scatter_project_down(three, ray, 8.0f, 16.0f);
    ASSERT_EQ(grounded.size(), 2u);
    EXPECT_EQ(grounded[1], Vector3(10.0f, 1.0f, 0.0f));

    Rng r(7);
    // The turn is given in degrees and comes back in radians. Scale starts at 0.5 and spans 0.3,
    // hence the range up to 0.8 below.
    const auto placed =
        scatter_random_transforms(r, std::vector<Vector3>(400, Vector3(0.0f)), {0, 360, 0}, 0.5f, 0.3f, {100, 100});
    int second = 0;
    for (const ScatterInstance& s : placed) {
        EXPECT_GE(s.yaw, 0.0f);
        EXPECT_LT(s.yaw, 2.0f * float(M_PI));
        EXPECT_GE(s.scale, 0.5f);
        EXPECT_LT(s.scale, 0.8f);
        // With two proportions the item is 0 or 1, so the sum counts the second item. Of 400 draws
        // about 200 are expected, and the bounds leave 50 on either side; the fixed seed makes the
        // result repeat.
        second += s.item;
    }
    EXPECT_GT(second, 150) << "equal proportions split the items about evenly";
    EXPECT_LT(second, 250);
}

TEST_F(LandmarkWorld, GrassCarpetGrowsOnGrasslandOnly) {
    auto* tmpl0 = terrain->get_node_as<MeshInstance3D>("ScatterGrass/TuftTemplate0");
    auto* tmpl1 = terrain->get_node_as<MeshInstance3D>("ScatterGrass/TuftTemplate1");
    ASSERT_TRUE(tmpl0 && tmpl1);
    // The templates only carry the mesh and material to inspect here; left visible, they would
    // show up as stray tufts.
    EXPECT_FALSE(tmpl0->visible);
    EXPECT_EQ(tmpl0->material->param("leaf_color"), color_hex("#15803d"));
    EXPECT_EQ(tmpl1->material->param("leaf_color"), color_hex("#166534"));
    EXPECT_FLOAT_EQ(tmpl0->material->param("wind_strength").x, 0.14f);
    // Seven blades of eight triangles, standing on y 0.
    EXPECT_EQ(tmpl0->mesh->triangle_count(), 56u);
    EXPECT_NEAR(tmpl0->mesh->aabb_min.y, 0.0f, 0.01f);
    EXPECT_NEAR(tmpl0->mesh->aabb_max.y, 1.15f * 1.15f, 0.02f);

    const auto grass = grass_positions();
    // A minimum count comes first, because an empty carpet would pass the loop below without a
    // single check.
    ASSERT_GT(grass.size(), 300u);
    for (const Vector3& p : grass) {
        ASSERT_FALSE(T::is_water(p.x, p.z)) << p.x << ", " << p.z;
        // Being out of the water is not enough: the strip of land below 0.45 must stay bare too.
        // The two limits after this confine the carpet to a square of 110 a side.
        ASSERT_GE(T::get_height_at(p.x, p.z), 0.45f) << "not on the beach sand: " << p.x << ", " << p.z;
        ASSERT_LE(std::fabs(p.x), 55.0f);
        ASSERT_LE(std::fabs(p.z), 55.0f);
        ASSERT_NEAR(p.y, T::_mesh_height_at(p.x, p.z), 1e-4f) << "on the drawn ground";
    }
    // Both items appear, each in few instanced chunks.
    for (const char* item : {"ScatterGrass/GrassItem0", "ScatterGrass/GrassItem1"}) {
        Node* n = terrain->get_node(item);
        ASSERT_TRUE(n) << item;
        // Each child is one chunk of instances. The upper limit guards against a build that splits
        // the grass into many small draws.
        EXPECT_GT(n->child_count(), 0);
        EXPECT_LE(n->child_count(), 9);
    }
}

TEST_F(LandmarkWorld, FlowersAndPropsKeepToTheirGround) {
    auto* heads = terrain->get_node_as<MultiMeshInstance3D>("Wildflowers/FlowerHeads");
    auto* stems = terrain->get_node_as<MultiMeshInstance3D>("Wildflowers/FlowerStems");
    auto* centres = terrain->get_node_as<MultiMeshInstance3D>("Wildflowers/FlowerCentres");
    ASSERT_TRUE(heads && stems && centres);
    EXPECT_GT(heads->transforms.size(), 50u);
    EXPECT_LE(heads->transforms.size(), 110u);
    // Heads, stems and centres are separate multimeshes that together form the flowers, so their
    // counts must agree; the heads also need one colour per instance.
    EXPECT_EQ(stems->transforms.size(), heads->transforms.size());
    EXPECT_EQ(centres->transforms.size(), heads->transforms.size());
    EXPECT_EQ(heads->colors.size(), heads->transforms.size());
    for (const Vector3& p : instance_positions(heads)) {
        const float h = T::get_height_at(p.x, p.z);
        EXPECT_GE(h, 0.55f);
        EXPECT_LE(h, 2.2f);
    }

    struct Prop {
        const char* name;
        // The cap on instances; fewer may stand, since spots outside the height band from lo to hi
        // are not allowed.
        size_t most;
        float lo, hi;
    };
    const Prop props[] = {
        {"Grass_Common_Tall", 40, 0.55f, 2.2f},
        {"Grass_Wispy_Tall", 30, 0.55f, 2.2f},
        {"Clover_1", 25, 0.55f, 2.2f},
        {"Clover_2", 25, 0.55f, 2.2f},
        {"Fern_1", 12, 0.55f, 2.2f},
        {"Flower_3_Group", 15, 0.55f, 2.2f},
        {"Flower_4_Group", 15, 0.55f, 2.2f},
        {"Mushroom_Common", 18, 0.55f, 2.2f},
        {"Bush_Common_Flowers", 10, 0.55f, 2.2f},
        {"Pebble_Round_1", 8, 0.3f, 0.6f},
        {"Pebble_Round_2", 8, 0.3f, 0.6f},
        {"Pebble_Round_3", 8, 0.3f, 0.6f},
        {"Plant_1", 15, 0.55f, 2.2f},
    };
    for (const Prop& p : props) {
        SCOPED_TRACE(p.name);
        auto* mm = terrain->get_node_as<MultiMeshInstance3D>(std::string("NatureDecor/NatureDecor_") + p.name);
        // No model files are available in this fixture, so this also requires that a prop whose
        // file is missing still gets a mesh.
        ASSERT_TRUE(mm && mm->mesh);
        EXPECT_FALSE(mm->cast_shadow);
        // At least one instance is needed for the height checks below to mean anything.
        EXPECT_GT(mm->transforms.size(), 0u);
        EXPECT_LE(mm->transforms.size(), p.most);
        for (const Vector3& at : instance_positions(mm)) {
            const float h = T::get_height_at(at.x, at.z);
            EXPECT_GE(h, p.lo);
            EXPECT_LE(h, p.hi);
        }
    }
}

TEST_F(LandmarkWorld, TwoFreshWorldsAreTheSame) {
    // Every landmark and decoration node's place, and every instance, except the dead trees' turns.
    auto fingerprint = [](Node* terrain_node) {
        std::map<std::string, std::vector<glm::mat4>> out;
        // The walk is a std::function because the lambda has to call itself by name. Siblings with
        // the same path append to one list, so their order is part of the fingerprint.
        std::function<void(Node*, const std::string&)> walk = [&](Node* n, const std::string& path) {
            for (Node* c : n->children()) {
                // Dead trees are left out with everything below them, since their random turn
                // would make two worlds differ.
                if (c->is_queued_for_deletion() || is_named(c->name(), "DeadTree")) continue;
                const std::string p = path + "/" + c->name();
                if (auto* n3 = dynamic_cast<Node3D*>(c)) out[p].push_back(n3->global_transform());
                if (auto* mm = dynamic_cast<MultiMeshInstance3D*>(c))
                    for (const glm::mat4& m : mm->transforms) out[p].push_back(m);
                walk(c, p);
            }
        };
        walk(terrain_node, "");
        return out;
    };
    const auto first = fingerprint(terrain);
    // One comparison is a rebuild on the same terrain, the other a separate tree. The first
    // catches leftovers and generator state carried over between builds, the second a dependence
    // on the particular node.
    terrain->build_world(resources);
    SceneTree::get().flush_queued();
    Node other_root("Other");
    auto* other = other_root.make_child<IslandTerrain>();
    other->build_world(other_root.make_child<Node>("Resources"));
    for (IslandTerrain* t : {terrain, other}) {
        const auto again = fingerprint(t);
        // Equal sizes together with finding each path of the first world show that neither world
        // has a node the other lacks.
        ASSERT_EQ(again.size(), first.size());
        for (const auto& [path, mats] : first) {
            auto it = again.find(path);
            ASSERT_NE(it, again.end()) << path;
            // Matrices are compared exactly, without tolerance, so even a changed order of random
            // draws fails here.
            ASSERT_EQ(it->second, mats) << path;
        }
    }
    EXPECT_EQ(terrain->get_node("ScatterGrass")->child_count(), other->get_node("ScatterGrass")->child_count());
}

TEST_F(LandmarkWorld, BuildersReportTheirWork) {
    ::testing::internal::CaptureStderr();
    // SetUp has already built the world once, so the captured text comes from a rebuild.
    terrain->build_world(resources);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[SCATTER] grass scatter dibangun, rebuild dipanggil\n"), std::string::npos);
    // The whole line is matched, and its 13 equals the number of props in the table of the ground
    // test. A new prop changes both.
    EXPECT_NE(log.find("[NATURE] dekor GLB dibangun: 13 model\n"), std::string::npos);
}

// ---- with model files -------------------------------------------------------------------------------

namespace {

// A glTF text file with one triangle named "Model".
void write_triangle_gltf(const std::string& path) {
    // An ofstream does not create folders, so they must exist before the file is opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a loader opens it. The byte length of 36 is three vertices of three four-byte
    // numbers.
    std::ofstream(path)
        << R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
           R"("nodes":[{"name":"Model","mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
           R"("buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,)"
           R"(AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],)"
           R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],)"
           R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]}]})";
}

}  // namespace

TEST(LandmarkModels, DeadTreeModelsGoInTurnAndAMissingOneIsRetriedAtTheNextSpot) {
    const std::string dir = ::testing::TempDir() + "landmark_models/";
    // Files from an earlier run could supply the model that is meant to be missing.
    std::filesystem::remove_all(dir);
    write_triangle_gltf(dir + "nature/DeadTree_1.gltf");
    write_triangle_gltf(dir + "nature/DeadTree_3.gltf");  // DeadTree_2 is missing
    write_triangle_gltf(dir + "nature/Fern_1.gltf");
    MLoader::set_base_dir(dir);

    Node root("Main");
    auto* terrain = root.make_child<IslandTerrain>();
    terrain->build_world(nullptr);
    std::vector<Node3D*> trees;
    for (Node* c : terrain->children())
        if (is_named(c->name(), "DeadTree")) trees.push_back(dynamic_cast<Node3D*>(c));
    ASSERT_EQ(trees.size(), 3u);
    // A "Trunk" child marks the simple tree used without a model, so its absence shows that the
    // file was loaded.
    EXPECT_FALSE(trees[0]->get_node("Trunk")) << "the first spot takes DeadTree_1";
    EXPECT_EQ(trees[0]->scale, Vector3(0.42f));
    // The second spot fails on DeadTree_2 and the third tries it again: both stand as stand-ins.
    EXPECT_TRUE(trees[1]->get_node("Trunk"));
    // DeadTree_3 exists, so a turn that moved on after the failure would give this spot a real
    // model. The trunk here shows that the turn stays at DeadTree_2.
    EXPECT_TRUE(trees[2]->get_node("Trunk"));

    // A nature prop whose file loads is drawn with the file's own mesh.
    auto* fern = terrain->get_node_as<MultiMeshInstance3D>("NatureDecor/NatureDecor_Fern_1");
    ASSERT_TRUE(fern && fern->mesh);
    // One triangle is exactly what the written file holds, which tells its mesh from the one used
    // when no file loads.
    EXPECT_EQ(fern->mesh->triangle_count(), 1u);
    EXPECT_GT(fern->transforms.size(), 0u);

    SceneTree::get().flush_queued();
    MLoader::set_base_dir(MLoader::BASE);
}

class EastBeachDock : public SpineTest {};

TEST_F(EastBeachDock, StandsUnderBuildingsOnceEveryFreshWorld) {
    MLoader::set_base_dir(::testing::TempDir() + "landmarks_no_models");
    // The second round shows that starting again replaces the dock instead of adding another
    // beside it.
    for (int world = 0; world < 2; world++) {
        game->start_fresh_world();
        // The loop below does not skip nodes queued for deletion, so without this flush a dock
        // from the previous world could be counted too.
        SceneTree::get().flush_queued();
        int docks = 0;
        for (Node* c : game->buildings_root->children()) {
            auto* n = dynamic_cast<Node3D*>(c);
            // The dock is recognised by its place, (52, 32), and not by a name, so anything else
            // put on that exact spot would count as a dock.
            if (!n || glm::length(glm::vec2(n->position.x - 52.0f, n->position.z - 32.0f)) > 1e-3f) continue;
            docks++;
            EXPECT_FLOAT_EQ(n->position.y, T::get_height_at(52.0f, 32.0f));
            EXPECT_FLOAT_EQ(n->rotation.y, 0.0f);
        }
        EXPECT_EQ(docks, 1) << "world " << world;
    }
    MLoader::set_base_dir(MLoader::BASE);
}
