// The model files the game ships: each one the game loads is there, at its size, with its animations,
// and a new world built from them prints no missing-model line.
#include "camp_fixture.h"
#include "engine/assets/model.h"
#include "engine/scene/visual_nodes.h"
#include "game/creatures/animal.h"
#include "game/creatures/dog.h"
#include "game/world/decoration_props.h"
#include "game/world/harvest_node.h"
#include "game/world/mloader.h"
#include <functional>
#include <glm/common.hpp>
#include <string>
#include <vector>

namespace {

const std::string SHIPPED = std::string(PULAU_SOURCE_DIR) + "/assets/mokuva/";

// The box of every mesh vertex under n, in n's parent's space (n's own scale included).
void bounds(Node* n, glm::mat4 m, glm::vec3& lo, glm::vec3& hi) {
    if (auto* n3 = dynamic_cast<Node3D*>(n)) m = m * n3->local_transform();
    if (auto* mi = dynamic_cast<MeshInstance3D*>(n); mi && mi->mesh)
        for (const glm::vec3& p : mi->mesh->positions) {
            const glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    for (int i = 0; i < n->child_count(); i++) bounds(n->child(i), m, lo, hi);
}

float longest_side(Node3D* model, float shown_at) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    bounds(model, glm::mat4(1.0f), lo, hi);
    const glm::vec3 size = (hi - lo) * shown_at;
    return std::max(size.x, std::max(size.y, size.z));
}

class ShippedModels : public ::testing::Test {
protected:
    void SetUp() override { MLoader::set_base_dir(SHIPPED); }
    void TearDown() override { MLoader::set_base_dir(MLoader::BASE); }
};

}  // namespace

// Every path the game hands to the loader. "shown at" is what the game adds to the load scale (the deer's
// 2.5, the skull's own 0.11 in place of the table's, the sea's scale for its fish); the longest side is in
// metres as the player sees it, which catches a model written in the wrong units.
TEST_F(ShippedModels, EveryModelTheGameLoadsIsThereAtItsSizeWithItsAnimations) {
    struct Case {
        const char* path;
        float shown_at, min_len, max_len;
        std::vector<const char*> anims;
    };
    const Case cases[] = {
        {"animals/Deer.glb", 2.5f, 1.4f, 2.3f, {"Walk", "Idle"}},
        {"animals/Stag.glb", 2.5f, 1.4f, 2.3f, {"Walk", "Idle"}},
        {"animals/Boar.glb", 1.0f, 1.1f, 2.0f, {"Walk", "Idle"}},
        {"animals/ShibaInu.glb", 1.0f, 0.9f, 1.5f, {"Walk", "Gallop", "Idle", "Idle_2", "Idle_2_HeadLow"}},
        {"poly-pizza/Wolf.glb", 1.0f, 1.5f, 2.5f, {"Gallop", "Walk", "Idle"}},
        {"poly-pizza/Fox.glb", 1.0f, 1.1f, 2.0f, {"Walk", "Idle"}},
        {"easyenemy/Snake.glb", 1.0f, 1.0f, 2.0f, {"Walk", "Idle", "Attack"}},
        {"easyenemy/Wasp.glb", 1.0f, 0.4f, 1.0f, {"Flying"}},
        {"easyenemy/Frog.glb", 1.0f, 0.3f, 0.7f, {"Jump", "Idle"}},
        {"easyenemy/Rat.glb", 1.0f, 0.6f, 1.3f, {"Walk", "Idle"}},
        {"easyenemy/Spider.glb", 1.0f, 1.2f, 2.4f, {"Walk", "Idle"}},
        {"pirate/Skeleton.glb", 1.0f, 1.5f, 2.1f, {"Running", "Walk", "Idle", "Attack"}},
        {"pirate/Tentacle.glb", 1.0f, 3.0f, 4.2f, {"Idle"}},
        {"pirate/ChestGold.glb", 1.0f, 0.6f, 1.3f, {}},
        {"pirate/Coins.glb", 1.0f, 0.3f, 0.9f, {}},
        {"pirate/ShipSmall.glb", 1.0f, 7.0f, 11.0f, {}},
        {"pirate/Dock.glb", 1.0f, 10.0f, 14.0f, {}},
        {"pirate/Barrel.glb", 1.0f, 0.7f, 1.3f, {}},
        {"pirate/Skull.glb", 0.11f / 0.056f, 0.3f, 0.6f, {}},
        {"survival/Tent.glb", 1.0f, 1.6f, 3.0f, {}},
        {"survival/Raft.glb", 1.0f, 2.0f, 3.0f, {}},
        {"survival/Axe.glb", 1.0f, 0.7f, 1.4f, {}},
        {"survival/Knife.glb", 1.0f, 0.3f, 0.7f, {}},
        {"survival/Backpack.glb", 1.0f, 0.5f, 1.0f, {}},
        {"survival/BearTrap.glb", 1.0f, 0.6f, 1.2f, {}},
        {"survival/Radio.glb", 1.0f, 0.5f, 1.1f, {}},
        {"survival/Phone.glb", 1.0f, 0.2f, 0.45f, {}},
        {"survival/Compass.glb", 1.0f, 0.2f, 0.5f, {}},
        {"survival/FlareGun.glb", 1.0f, 0.3f, 0.7f, {}},
        {"fish/Clownfish.glb", 1.0f, 0.25f, 0.6f, {}},
        {"animatedfish/Fish1.glb", 0.125f, 0.3f, 0.8f, {"Swim"}},
        {"animatedfish/Fish2.glb", 0.2f, 0.3f, 0.8f, {"Swim"}},
        {"animatedfish/Fish3.glb", 0.255f, 0.3f, 0.9f, {"Swim"}},
        {"animatedfish/Shark.glb", 0.126f, 2.0f, 3.5f, {"Swim"}},
        {"animatedfish/Whale.glb", 0.263f, 9.0f, 15.0f, {"Swim"}},
        {"animatedfish/Manta.glb", 0.238f, 2.5f, 4.5f, {"Swim"}},
        {"animatedfish/Dolphin.glb", 0.217f, 1.8f, 2.8f, {"Swim"}},
        {"food/Steak.glb", 1.0f, 0.25f, 0.6f, {}},
        {"food/ChickenLeg.glb", 1.0f, 0.25f, 0.6f, {}},
        {"food/Egg.glb", 1.0f, 0.2f, 0.5f, {}},
        {"food/Carrot.glb", 1.0f, 0.25f, 0.6f, {}},
        {"food/Tomato.glb", 1.0f, 0.2f, 0.5f, {}},
        {"food/Pumpkin.glb", 1.0f, 0.3f, 0.6f, {}},
        {"food/Lettuce.glb", 1.0f, 0.25f, 0.6f, {}},
        {"food/Eggplant.glb", 1.0f, 0.3f, 0.6f, {}},
        {"food/Broccoli.glb", 1.0f, 0.25f, 0.6f, {}},
        {"food/PepperGreen.glb", 1.0f, 0.2f, 0.5f, {}},
        {"nature/CommonTree_1.gltf", 1.0f, 4.5f, 7.0f, {}},
        {"nature/CommonTree_2.gltf", 1.0f, 4.5f, 7.0f, {}},
        {"nature/CommonTree_3.gltf", 1.0f, 4.5f, 7.0f, {}},
        {"nature/CommonTree_4.gltf", 1.0f, 4.5f, 7.0f, {}},
        {"nature/CommonTree_5.gltf", 1.0f, 4.5f, 7.0f, {}},
        {"nature/DeadTree_1.gltf", 1.0f, 3.0f, 5.5f, {}},
        {"nature/DeadTree_2.gltf", 1.0f, 3.0f, 5.5f, {}},
        {"nature/DeadTree_3.gltf", 1.0f, 3.0f, 5.5f, {}},
        {"nature/Rock_Medium_1.gltf", 1.0f, 1.3f, 3.0f, {}},
        {"nature/Rock_Medium_2.gltf", 1.0f, 1.3f, 3.0f, {}},
        {"nature/Rock_Medium_3.gltf", 1.0f, 1.3f, 3.0f, {}},
    };
    ::testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        std::unique_ptr<Node3D> model = MLoader::load_glb(c.path);
        ASSERT_TRUE(model) << c.path;
        const float len = longest_side(model.get(), c.shown_at);
        EXPECT_GE(len, c.min_len) << c.path;
        EXPECT_LE(len, c.max_len) << c.path;
        for (const char* anim : c.anims) {
            // the first name holding the asked-for text is the animation itself ("Idle" before "Idle_2")
            EXPECT_TRUE(MLoader::play_anim(model.get(), anim)) << c.path << " " << anim;
            AnimationPlayer* player = MLoader::find_anim_player(model.get());
            ASSERT_TRUE(player) << c.path;
            EXPECT_EQ(player->current_animation(), anim) << c.path;
        }
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "");
}

// The ground dressing is read straight from the nature folder, at scale 1: each file holds a
// vertex-coloured mesh that the middle of its scale range brings to about the stand-in's size.
TEST_F(ShippedModels, EveryDressingFileHoldsAMeshOfTheStandInsSize) {
    const char* files[] = {"Grass_Common_Tall.gltf",
                           "Grass_Wispy_Tall.gltf",
                           "Clover_1.gltf",
                           "Clover_2.gltf",
                           "Fern_1.gltf",
                           "Flower_3_Group.gltf",
                           "Flower_4_Group.gltf",
                           "Mushroom_Common.gltf",
                           "Bush_Common_Flowers.gltf",
                           "Pebble_Round_1.gltf",
                           "Pebble_Round_2.gltf",
                           "Pebble_Round_3.gltf",
                           "Plant_1.gltf"};
    for (const char* file : files) {
        std::unique_ptr<Node3D> model = load_model(SHIPPED + "nature/" + file);
        ASSERT_TRUE(model) << file;
        const MeshInstance3D* mi = nullptr;
        std::function<void(Node*)> first = [&](Node* n) {
            if (auto* m = dynamic_cast<MeshInstance3D*>(n); m && !mi) mi = m;
            for (int i = 0; i < n->child_count(); i++) first(n->child(i));
        };
        first(model.get());
        ASSERT_TRUE(mi) << file;
        EXPECT_EQ(mi->mesh->colors.size(), mi->mesh->positions.size()) << file;
        const MeshPtr stand_in = decor_fallback_prop(file).mesh;
        ASSERT_TRUE(stand_in);
        const auto extent = [](const Mesh& m) {
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const glm::vec3& p : m.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
            return std::max(hi.x - lo.x, hi.z - lo.z);
        };
        const float ratio = extent(*mi->mesh) / extent(*stand_in);
        EXPECT_GT(ratio, 0.5f) << file;
        EXPECT_LT(ratio, 2.0f) << file;
    }
}

// A new world built from the shipped folder: no missing-model line, and the looks come from the files.
TEST_F(ShippedModels, ANewWorldLoadsEveryModelWithoutAMissingLine) {
    AudioSystem::get().init(true);
    Rng::global().seed(1);
    auto game = std::make_unique<MainSurvival>();
    ::testing::internal::CaptureStderr();
    game->start_fresh_world();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("gagal"), std::string::npos) << log;
    EXPECT_EQ(log.find("tidak ada mesh"), std::string::npos) << log;

    ASSERT_TRUE(game->dog);
    EXPECT_TRUE(game->dog->model) << "the dog fell back to its procedural look";
    int animals = 0, with_model = 0;
    for (Node* n : game->animals_root->children())
        if (auto* a = dynamic_cast<Animal3D*>(n); a && a->species != "DRAGON") {  // the dragon is always built
            animals++;
            if (a->model) with_model++;
        }
    EXPECT_GT(animals, 0);
    EXPECT_EQ(with_model, animals) << "every starting creature has a model file";

    auto* terrain = game->get_node_as<IslandTerrain>("IslandTerrain");
    ASSERT_TRUE(terrain);
    auto* fern = terrain->get_node_as<MultiMeshInstance3D>("NatureDecor/NatureDecor_Fern_1");
    ASSERT_TRUE(fern);
    EXPECT_NE(fern->mesh, decor_fallback_prop("Fern_1.gltf").mesh) << "the fern is the stand-in";
    EXPECT_NE(fern->material, nullptr);
}

namespace {

// The albedo of every mesh under n, depth first.
std::vector<glm::vec4> albedos(const Node* n) {
    std::vector<glm::vec4> out;
    if (auto* mi = dynamic_cast<const MeshInstance3D*>(n); mi && mi->material) out.push_back(mi->material->albedo);
    for (int i = 0; i < n->child_count(); i++) {
        const std::vector<glm::vec4> below = albedos(n->child(i));
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

// The rock model under a harvest node's look (the ore's shards beside it are not part of it).
const Node* rock_model(const HarvestNode3D* n) {
    for (const Node* c : n->visual->children())
        if (c->name().rfind("Rock_Medium_", 0) == 0) return c;
    return nullptr;
}

}  // namespace

// Ore and crystal tint the rock model they load; every rock loads the same file, so the tint must
// stay on its own rock and leave plain rocks, earlier and later, grey.
TEST_F(ShippedModels, ATintedRockLeavesThePlainRocksOfItsModelGrey) {
    Node root("Resources");
    auto rock = [&](const char* kind) {
        auto* n = root.make_child<HarvestNode3D>();
        n->setup(kind, {3.0f, 1.2f, -4.0f}, 1.0f);  // one spot: one model file for every kind
        const Node* model = rock_model(n);
        EXPECT_TRUE(model) << kind << " fell back to its sculpted look";
        return model ? model : n;
    };
    const Node* before = rock("ROCK");
    const std::vector<glm::vec4> grey = albedos(before);
    ASSERT_FALSE(grey.empty());
    for (const char* kind : {"IRON_ROCK", "CRYSTAL_ROCK"}) {
        SCOPED_TRACE(kind);
        const std::vector<glm::vec4> hue = albedos(rock(kind));
        ASSERT_EQ(hue.size(), grey.size());
        EXPECT_NE(hue, grey);
        EXPECT_EQ(albedos(before), grey) << "an earlier plain rock";
        EXPECT_EQ(albedos(rock("ROCK")), grey) << "a later plain rock";
        EXPECT_EQ(albedos(rock(kind)), hue) << "a second rock of the kind is tinted once";
    }
}
