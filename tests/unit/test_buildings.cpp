// Camp buildings: placement and its refusals, each type's properties, parts and collision, records, proximity.
#include "camp_fixture.h"
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "game/items/item_db.h"
#include "game/world/mesh_factory.h"
#include <set>

namespace {

// Every material the building's meshes use, the building's groups included.
void collect_materials(Node* n, std::set<Material*>& out) {
    // A node that is not a mesh casts to null and is passed over, though its children are still
    // searched. The set holds raw pointers, so a material shared by several meshes is counted
    // once.
    if (auto* m = dynamic_cast<MeshInstance3D*>(n)) out.insert(m->material.get());
    // The recursion reaches meshes inside nested groups, not only the building's direct children.
    for (Node* c : n->children()) collect_materials(c, out);
}

}  // namespace

// ---- placement --------------------------------------------------------------------------------

struct PlaceCase {
    const char* kit;
    double ground_lo, ground_hi;  // the ground 2.4 m ahead
    bool placed;
    // Placed rows leave this null; it is compared only when placed is false.
    const char* toast;  // of a refusal
    double y;  // < 0: the ground height there
};

// Each row looks up a spot whose ground height lies in its range, stands the player 2.4 m west of
// it facing east, and places the kit. A refusal must leave the bag, the records and the scene as
// they were; a success changes each of them by one.
TEST_F(CampTest, PlacementFollowsTheGroundAhead) {
    // The rows bracket the height rules. Land kits are refused up to 0.19 and accepted from 0.25,
    // while the raft is accepted on both low ranges and lands at 0.08 in each, so its height does
    // not follow the ground. The boat kit is refused at 0.6 and above.
    const PlaceCase cases[] = {
        {"campfire_kit", 0.05, 0.15, false, "Tidak bisa membangun di atas air!", 0},
        {"raft_kit", 0.05, 0.15, true, nullptr, 0.08},
        {"raft_kit", 0.25, 0.34, true, nullptr, 0.08},
        {"wall_kit", 0.25, 0.34, true, nullptr, -1},
        {"perahu_kit", 0.6, 2.0, false, "Pasang Rakit/Perahu di tepi air/pantai!", 0},
        {"chest_kit", 0.6, 2.0, true, nullptr, -1},
        {"spike_kit", 0.12, 0.19, false, "Tidak bisa membangun di atas air!", 0},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.kit) + " on ground " + std::to_string(c.ground_lo));
        const Vector3 target = find_ground(c.ground_lo, c.ground_hi);
        // Only x is shifted, so with a heading of (1, 0) the spot 2.4 m ahead is the target
        // itself, and the record can be compared with it below.
        stand_at(target.x - 2.4, target.z, 1.0, 0.0);  // facing east, out to sea
        game->_add_item(c.kit, 1, true);
        // Counts are taken anew for each row because the camp starts with buildings and those
        // placed by earlier rows stay.
        const size_t records = game->placed_buildings.size();
        const int nodes = game->buildings_root->child_count();
        // Reading the toasts also empties the list, so the single toast expected below can only
        // come from the placement.
        toasts();

        game->_place_building(c.kit);

        const std::vector<std::string> said = toasts();
        // This must stop the test on failure, since said[0] is read next.
        ASSERT_EQ(said.size(), 1u);
        if (c.placed) EXPECT_EQ(said[0], "Berhasil memasang " + std::string(ItemDB::get(c.kit)->name) + "!");
        else EXPECT_EQ(said[0], c.toast);
        // One kit was added, so a success leaves 0 and a refusal leaves 1. A refused kit stays in
        // the bag for the later rows, so a new row that reuses such a kit would start with two and
        // fail here.
        EXPECT_EQ(count(c.kit), c.placed ? 0 : 1);
        EXPECT_EQ(game->placed_buildings.size(), records + (c.placed ? 1 : 0));
        EXPECT_EQ(game->buildings_root->child_count(), nodes + (c.placed ? 1 : 0));
        if (!c.placed) continue;
        const BuildingRecord& r = game->placed_buildings.back();
        EXPECT_NEAR(r.x, target.x, 1e-3);
        EXPECT_NEAR(r.z, target.z, 1e-3);
        // A negative y in the row stands for the found ground height. The ranges used here are all
        // above zero, so -1 cannot be mistaken for a real height.
        EXPECT_NEAR(r.y, c.y < 0 ? target.y : c.y, 1e-4);
        // The building takes its rotation from the player's visual, so it faces the way the player
        // does.
        EXPECT_NEAR(r.rot, game->player_visual->rotation.y, 1e-6);
        game->_remove_item(c.kit, 99);
    }
}

// One placement is checked from both sides, the saved record and the scene node. The player at z
// 10 faces south, so the bin belongs at 10 + 2.4 = 12.4.
TEST_F(CampTest, TheRecordAndTheObjectAgree) {
    stand_at(40.0, 10.0, 0.0, 1.0);  // facing south
    game->_add_item("kompos_kit", 1, true);
    game->_place_building("kompos_kit");
    // A new building is appended to the container, so the last child is the one just placed.
    Node3D* bin = dynamic_cast<Node3D*>(game->buildings_root->child(game->buildings_root->child_count() - 1));
    ASSERT_NE(bin, nullptr);
    const BuildingRecord& r = game->placed_buildings.back();
    EXPECT_EQ(r.type, "compost_bin");
    // The record keeps doubles and the node keeps floats, so the record is narrowed before the
    // comparison.
    EXPECT_FLOAT_EQ(bin->position.x, float(r.x));
    EXPECT_FLOAT_EQ(bin->position.z, float(r.z));
    EXPECT_NEAR(r.z, 12.4, 1e-4);
    // South is half a turn, which may come out as plus or minus pi; both are the same heading,
    // hence the absolute value.
    EXPECT_NEAR(std::fabs(r.rot), M_PI, 1e-5);
    // Record and node both carry the building type, not the id of the kit that made it.
    EXPECT_EQ(variant_string(bin->get_prop("build_type")), "compost_bin");
}

// ---- making buildings ---------------------------------------------------------------------------

struct TypeCase {
    const char* type;
    std::vector<std::pair<const char*, Variant>> props;  // of a new building
    // Null skips the material check, as for the shelter.
    const char* material_key;  // one keyed material its parts use
};

// Builds one of each type at the same spot and checks its parent, its exact set of starting
// properties and, where a key is given, that its meshes use the shared material of that key.
TEST_F(CampTest, EachTypeHasItsPropertiesAndKeyedLook) {
    // The kind of each literal is part of the expectation: fuel and growth are reals, plant_day,
    // count and ready_day are whole numbers, and crop and input are strings.
    const TypeCase cases[] = {
        {"campfire", {{"lit", false}, {"fuel", 0.0}}, "fire_stone"},
        {"signal_fire", {{"lit", false}}, "signal_log"},
        {"shelter", {}, nullptr},
        {"storage_chest", {}, "chest_wood"},
        {"farm_plot",
         {{"planted", false}, {"crop", std::string()}, {"plant_day", 0}, {"fertilized", false}, {"growth", 0.0}},
         "farm_soil"},
        {"chicken_coop", {{"count", 0}}, "coop_wood"},
        {"chicken_trap", {}, "chicken_trap_wood"},
        {"compost_bin", {{"waste", 0}, {"fertilizer", 0}}, "compost_wood"},
        {"toilet", {}, "toilet_wood"},
        {"salt_curing", {{"input", std::string()}, {"ready_day", 0}}, "salt_barrel"},
        {"smokehouse", {{"input", std::string()}, {"ready_day", 0}}, "smokehouse_wood"},
        {"snare_trap", {}, "snare_rope"},
        {"bear_trap", {}, "bear_trap_iron"},
        {"spike_trap", {}, "spike_wood"},
        {"wood_wall", {}, "plank_wall"},
        {"raft", {{"broken", false}}, "bamboo_raft"},
        {"sailboat", {{"broken", false}}, "sailboat_wood"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        Node3D* b = building(c.type, 40.0, 10.0);
        EXPECT_EQ(b->parent(), game->buildings_root);
        // The extra one is build_type, so a campfire with lit and fuel must have 3. Without the
        // size check, a stray property would go unnoticed, because the loop below looks only at
        // the listed keys.
        EXPECT_EQ(b->props.size(), c.props.size() + 1) << "only build_type and the type's own properties";
        EXPECT_EQ(variant_string(b->get_prop("build_type")), c.type);
        for (const auto& [key, value] : c.props) EXPECT_EQ(b->get_prop(key), value) << key;
        if (c.material_key) {
            std::set<Material*> used;
            collect_materials(b, used);
            // The cache answers a known key with the material it made first, whatever the arguments.
            Material* keyed = MeshFactory3D::get_pbr_material(c.material_key, glm::vec4(1), 1, 0, "noise").get();
            // The comparison is by pointer, so a material that merely looks the same does not
            // pass. The building is made before this lookup; had it not used the key, the lookup
            // would return a material that is not in the set.
            EXPECT_TRUE(used.count(keyed)) << c.material_key;
        }
    }
}

TEST_F(CampTest, OnlyTheChestAndTheWallBlock) {
    struct Box {
        const char* type;
        glm::vec3 size;
        // Height of the box's centre above the building's origin. The wall is 2.2 tall and centred
        // at 1.1, so its base sits at 0; the chest is 0.85 tall and centred at 0.42, so its base
        // is 0.005 below.
        float centre_y;
    };
    const Box blocking[] = {{"storage_chest", {1.3f, 0.85f, 0.85f}, 0.42f}, {"wood_wall", {2.6f, 2.2f, 0.35f}, 1.1f}};
    for (const Box& c : blocking) {
        SCOPED_TRACE(c.type);
        Node3D* b = building(c.type, 40.0, 10.0);
        std::vector<CollisionShape3D*> shapes;
        // Collision shapes are looked for among the direct children only, here and in the loop for
        // the types that do not block.
        for (Node* n : b->children())
            if (auto* s = dynamic_cast<CollisionShape3D*>(n)) shapes.push_back(s);
        // Exactly one shape is required, and the checks below index it.
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0]->shape, CollisionShape3D::Shape::Box);
        // Vectors are compared exactly, without a tolerance, so the size must be built from the
        // same float values.
        EXPECT_EQ(shapes[0]->box_size, c.size);
        EXPECT_FLOAT_EQ(shapes[0]->position.y, c.centre_y);
    }
    for (const char* t :
         {"campfire", "signal_fire", "farm_plot", "chicken_coop", "chicken_trap", "compost_bin", "toilet",
          "salt_curing", "smokehouse", "snare_trap", "bear_trap", "spike_trap", "raft", "sailboat"}) {
        Node3D* b = building(t, 40.0, 10.0);
        for (Node* n : b->children()) EXPECT_EQ(dynamic_cast<CollisionShape3D*>(n), nullptr) << t;
    }
}

TEST_F(CampTest, TheWallsColliderStandsWhereTheWallIs) {
    // A wall 3 m north of the player: a ray toward it meets its near face.
    stand_at(40.0, 10.0);
    const Vector3 at = game->player->position;
    // Unrotated, the wall is 2.6 wide along x and 0.35 thick along z, so its thin side lies across
    // the ray.
    Node3D* wall = game->_spawn_building_node("wood_wall", at + Vector3(0.0f, 0.0f, -3.0f), 0.0);
    ASSERT_NE(wall, nullptr);
    glm::vec3 hit;
    // The ray starts 2 m north of the player and 1 m up, below the wall's 2.2 m top, and runs 2 m
    // further north. The wall's centre is 1 m from the start, well within reach.
    EXPECT_TRUE(PhysicsWorld::get().raycast(at + Vector3(0.0f, 1.0f, -2.0f), {0, 0, -1}, 2.0f, &hit));
    // Half the thickness of 0.35 is 0.175, so the near face is 2.825 m north of the player. A
    // collider left at the world origin or centred elsewhere would miss this value.
    EXPECT_NEAR(hit.z, at.z - 3.0f + 0.175f, 0.02f);
}

// The extra map plays the part of a saved record. Keys the type knows replace its defaults,
// unknown keys are dropped, and missing keys keep the default.
TEST_F(CampTest, ARecordFillsTheTypesPropertiesAndKeepsDefaultsForMissingKeys) {
    // The key "type" is not a property of the coop, so it must not reach the node.
    const PropertyMap coop_extra = {{"count", 2}, {"type", std::string("chicken_coop")}};
    Node3D* coop = game->_spawn_building_node("chicken_coop", Vector3(40, 1, 10), 0.0, coop_extra);
    EXPECT_EQ(coop->get_prop("count"), Variant(2));
    EXPECT_FALSE(coop->has_prop("type"));

    // Whole numbers stay whole when a save wrote them as reals; flags come as flags.
    const PropertyMap plot_extra = {{"planted", true}, {"plant_day", 3.0}, {"growth", 40}};
    Node3D* plot = game->_spawn_building_node("farm_plot", Vector3(40, 1, 14), 0.0, plot_extra);
    EXPECT_EQ(plot->get_prop("planted"), Variant(true));
    // The default of plant_day is a whole number, so the saved 3.0 becomes 3; growth goes the
    // other way, from 40 to 40.0. The type of the default decides.
    EXPECT_EQ(plot->get_prop("plant_day"), Variant(3));
    EXPECT_EQ(plot->get_prop("growth"), Variant(40.0));
    EXPECT_EQ(plot->get_prop("crop"), Variant(std::string()));
    EXPECT_EQ(plot->get_prop("fertilized"), Variant(false));

    const PropertyMap barrel_extra = {{"input", std::string("raw_fish")}};
    Node3D* barrel = game->_spawn_building_node("salt_curing", Vector3(40, 1, 18), 0.0, barrel_extra);
    EXPECT_EQ(barrel->get_prop("input"), Variant(std::string("raw_fish")));
    EXPECT_EQ(barrel->get_prop("ready_day"), Variant(0));
}

TEST_F(CampTest, ALoadedLitCampfireBurnsWhatItHad) {
    Node3D* fire = game->_spawn_building_node("campfire", Vector3(40, 1, 10), 0.0, {{"lit", true}, {"fuel", 2.5}});
    EXPECT_TRUE(game->_is_campfire_lit(fire));
    EXPECT_DOUBLE_EQ(game->_campfire_fuel(fire), 2.5);
    // No tick has run since the spawn, so the spawn itself must have brought the flame in line
    // with the saved state.
    EXPECT_TRUE(fire->find_child("FlameMesh")->visible);

    // Lit with no fuel saved: it goes out on the first tick, with its toast.
    Node3D* empty = game->_spawn_building_node("campfire", Vector3(44, 1, 10), 0.0, {{"lit", true}});
    EXPECT_TRUE(game->_is_campfire_lit(empty));
    toasts();
    step();
    EXPECT_FALSE(game->_is_campfire_lit(empty));
    // The fire with 2.5 of fuel goes through the same tick and stays lit, which is why only one
    // toast is expected.
    EXPECT_TRUE(game->_is_campfire_lit(fire));
    EXPECT_EQ(toasts(), std::vector<std::string>{"Api unggun PADAM! Nyalakan lagi pakai korek atau gesek kayu."});
}

// ---- the fresh camp -------------------------------------------------------------------------------

TEST_F(CampTest, AFreshCampHasItsFiveFixturesInOrder) {
    struct Fixture {
        const char* type;
        double x, z;
    };
    const Fixture expected[] = {
        {"campfire", 22.0, 24.0},  {"shelter", 20.0, 27.0},   {"storage_chest", 19.5, 22.5},
        {"farm_plot", 31.0, 28.0}, {"farm_plot", 33.0, 30.0},
    };
    ASSERT_EQ(game->placed_buildings.size(), 5u);
    std::vector<Node3D*> placed;
    // The lighthouse site and the shipwreck share this container and have a build type but no
    // record, so they are left out along with nodes that have no type.
    for (Node* n : game->buildings_root->children())
        if (!MainSurvival::_build_type_of(n).empty() && MainSurvival::_build_type_of(n) != "lighthouse_site" &&
            MainSurvival::_build_type_of(n) != "shipwreck")
            placed.push_back(dynamic_cast<Node3D*>(n));
    ASSERT_EQ(placed.size(), 5u);
    for (size_t i = 0; i < 5; i++) {
        SCOPED_TRACE(expected[i].type);
        const BuildingRecord& r = game->placed_buildings[i];
        EXPECT_EQ(r.type, expected[i].type);
        EXPECT_DOUBLE_EQ(r.x, expected[i].x);
        EXPECT_DOUBLE_EQ(r.z, expected[i].z);
        EXPECT_NEAR(r.y, game->_ground_height_at(r.x, r.z), 1e-5);
        EXPECT_DOUBLE_EQ(r.rot, 0.0);
        EXPECT_EQ(MainSurvival::_build_type_of(placed[i]), expected[i].type);
        EXPECT_FLOAT_EQ(placed[i]->position.x, float(r.x));
    }
    // A second fresh world starts the camp again rather than adding to it.
    game->start_fresh_world();
    EXPECT_EQ(game->placed_buildings.size(), 5u);
    // The record count alone would not show old nodes left in the scene; a second campfire would.
    EXPECT_EQ(game->_get_campfire_nodes().size(), 1u);
}

// ---- records ------------------------------------------------------------------------------------

TEST_F(CampTest, RemovingARecordTakesTheLaterOfTwoOnOneSpot) {
    // Only the records are replaced here, so the list holds just the four below and the indices
    // are known.
    game->placed_buildings.clear();
    game->placed_buildings.push_back({"snare_trap", 40.0, 1.0, 10.0, 0.0});
    game->placed_buildings.push_back({"spike_trap", 40.1, 1.0, 10.1, 0.0});
    // This record is 0.4 m off on each axis, about 0.57 m away, which is still within the 0.6 m
    // limit. The first record matches the spot exactly, yet this one is removed: the later match
    // wins, not the nearer one.
    game->placed_buildings.push_back({"snare_trap", 40.4, 1.0, 9.6, 1.0});
    game->placed_buildings.push_back({"snare_trap", 45.0, 1.0, 10.0, 2.0});
    Node3D* trap = building("snare_trap", 40.0, 10.0);

    game->_remove_placed_building(trap);
    ASSERT_EQ(game->placed_buildings.size(), 3u);
    EXPECT_DOUBLE_EQ(game->placed_buildings[0].rot, 0.0);  // the earlier one of the pair stays
    EXPECT_EQ(game->placed_buildings[1].type, "spike_trap");
    EXPECT_DOUBLE_EQ(game->placed_buildings[2].rot, 2.0);

    // The same node now matches the first snare record, which goes too. The spike trap's record,
    // about 0.14 m away, stays because its type differs.
    game->_remove_placed_building(trap);
    ASSERT_EQ(game->placed_buildings.size(), 2u);
    EXPECT_EQ(game->placed_buildings[0].type, "spike_trap");

    // Just over 0.6 m apart is no longer a pair.
    Node3D* far_trap = building("snare_trap", 45.61, 10.0);
    game->_remove_placed_building(far_trap);
    EXPECT_EQ(game->placed_buildings.size(), 2u);
}

// ---- proximity ----------------------------------------------------------------------------------

TEST_F(CampTest, NearestIsStrictlyCloserAndAnyIncludesTheEdge) {
    stand_at(50.0, 10.0);
    // Levels the player with the buildings spawned at y 1, so height adds nothing and the distance
    // is exactly 3 m.
    game->player->position.y = 1.0f;
    Node3D* a = game->_spawn_building_node("toilet", Vector3(53.0f, 1.0f, 10.0f), 0.0);
    struct Case {
        double r;
        bool near;
        bool nearest;
    };
    // At exactly 3 m the near check says yes while the nearest search finds nothing; a hair more
    // or less makes the two agree.
    const Case cases[] = {{3.0, true, false}, {3.0001, true, true}, {2.9999, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(game->_is_near_building("toilet", c.r), c.near);
        EXPECT_EQ(game->_get_nearest_building("toilet", c.r), c.nearest ? a : nullptr);
    }
    // A tie goes to the first in the container; a closer one wins outright; other types never count.
    Node3D* b = game->_spawn_building_node("toilet", Vector3(47.0f, 1.0f, 10.0f), 0.0);
    EXPECT_EQ(game->_get_nearest_building("toilet", 5.0), a);
    // Writing the node's position is enough to change the answer, from a tie at 3 m to 2.5 m
    // against 3 m, so the search reads the nodes.
    b->position.x = 47.5f;
    EXPECT_EQ(game->_get_nearest_building("toilet", 5.0), b);
    // Both toilets are within 5 m, so only the type can rule them out.
    EXPECT_EQ(game->_get_nearest_building("compost_bin", 5.0), nullptr);
    EXPECT_FALSE(game->_is_near_building("compost_bin", 5.0));
}
