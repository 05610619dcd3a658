// Harvest nodes: hits by power, drops, the emptying hit, shaking, falling and regrowth after 45 s.
#include "engine/base/rng.h"
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "game/world/harvest_node.h"
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <set>

namespace {

// Works harvest nodes through their whole life: hits that take hp and give drops, the hit that
// empties the node, the fall or disappearance, and regrowth. Hits take effect at once, while
// shaking, falling and regrowing move only when frames() runs the tree's hooks, so a test chooses
// exactly how much time passes. Nodes made with make() belong to the fixture's root, where those
// hooks reach them. Chance drops are filtered out where exact results are compared, and measured
// over thousands of hits where their rates matter.
struct HarvestFixture : ::testing::Test {
    Node root{"Resources"};
    HarvestNode3D* make(const std::string& kind, float scale = 1.0f, Vector3 pos = {3.0f, 1.2f, -4.0f}) {
        auto* n = root.make_child<HarvestNode3D>();
        n->setup(kind, pos, scale);
        return n;
    }
    // Runs the per-frame hooks the way the engine does each rendered frame.
    void frames(double seconds, double dt = 1.0 / 60.0) {
        // The small margin keeps rounding in the running sum from adding a frame: 0.3 s is meant
        // to be 18 frames.
        for (double t = 0; t < seconds - 1e-9; t += dt) SceneTree::get().run_frame_hooks(&root, dt);
    }
};

// The drops that never depend on a chance, for comparing hit by hit.
std::map<std::string, int> fixed_part(const HarvestDrops& d) {
    // An id listed here is dropped from the comparison altogether, so a new chance drop has to be
    // added or the exact comparisons will fail now and then.
    static const std::set<std::string> chancy = {
        "daun",         "seed",         "semanggi",      "benih_kentang", "benih_wortel", "benih_tomat",  "benih_labu",
        "benih_selada", "benih_terong", "benih_brokoli", "benih_paprika", "benih_lobak",  "benih_alpukat"};
    std::map<std::string, int> out;
    for (const auto& [id, n] : d)
        if (!chancy.count(id)) out[id] = n;
    return out;
}

}  // namespace

TEST_F(HarvestFixture, HitsToEmptyAndDropsByKindAndPower) {
    using Drops = std::map<std::string, int>;
    struct Case {
        const char* kind;
        double power;
        double max_hp;
        std::vector<Drops> hits;
    };
    const Drops wood{{"wood", 1}}, stone{{"stone", 1}}, ore{{"iron_ore", 1}}, crystal{{"crystal", 1}};
    // The number of hits follows from hp over power, rounded up: a tree of 45 still needs three at
    // 18, as 9 are left after two, and a rock of 55 needs four at 15. The emptying hit has drops
    // of its own for trees and rocks, while a bush gives the same on each hit. An unknown kind
    // behaves like a bush.
    const Case cases[] = {
        {"TREE", 15, 45, {wood, wood, {{"wood", 3}, {"fiber", 1}}}},
        {"TREE", 18, 45, {wood, wood, {{"wood", 3}, {"fiber", 1}}}},
        {"TREE", 45, 45, {{{"wood", 3}, {"fiber", 1}}}},
        {"PALM", 20, 30, {{{"kelapa", 1}}, {{"kelapa", 1}, {"wood", 2}}}},
        {"ROCK", 15, 55, {stone, stone, stone, {{"stone", 3}}}},
        {"ROCK", 55, 55, {{{"stone", 3}}}},
        {"IRON_ROCK", 20, 75, {ore, ore, ore, {{"iron_ore", 2}}}},
        {"CRYSTAL_ROCK", 25, 75, {crystal, crystal, {{"crystal", 2}, {"iron_ore", 1}}}},
        {"BUSH", 20, 15, {{{"berry", 2}, {"fiber", 1}}}},
        {"BUSH", 10, 15, {{{"berry", 2}, {"fiber", 1}}, {{"berry", 2}, {"fiber", 1}}}},
        {"SOMETHING_ELSE", 20, 15, {{{"berry", 2}, {"fiber", 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at power " + std::to_string(c.power));
        HarvestNode3D* n = make(c.kind);
        EXPECT_DOUBLE_EQ(n->max_hp, c.max_hp);
        EXPECT_DOUBLE_EQ(n->hp, c.max_hp);
        for (size_t i = 0; i < c.hits.size(); i++) {
            EXPECT_FALSE(n->is_depleted) << "before hit " << i + 1;
            EXPECT_EQ(fixed_part(n->harvest_hit(c.power)), c.hits[i]) << "hit " << i + 1;
        }
        EXPECT_TRUE(n->is_depleted);
        EXPECT_DOUBLE_EQ(n->respawn_timer, 45.0);
        // The node is still there but must not pay out again before it has regrown.
        EXPECT_TRUE(n->harvest_hit(c.power).empty()) << "a depleted node gives nothing";
    }
}

TEST_F(HarvestFixture, MaxHpDoesNotDependOnScale) {
    EXPECT_DOUBLE_EQ(make("TREE", 0.85f)->max_hp, 45.0);
    EXPECT_DOUBLE_EQ(make("TREE", 1.35f)->max_hp, 45.0);
    // Scale changes the size of the collider and the node, but not the hp, and the collider's
    // centre stays at 0.7.
    HarvestNode3D* big = make("ROCK", 1.3f);
    EXPECT_FLOAT_EQ(big->collider->radius, 0.9f * 1.3f);
    EXPECT_FLOAT_EQ(big->collider->height, 1.4f * 1.3f);
    EXPECT_FLOAT_EQ(big->collider->position.y, 0.7f);
    EXPECT_EQ(big->scale, Vector3(1.3f));
    EXPECT_EQ(big->position, Vector3(3.0f, 1.2f, -4.0f));
    // The turn about the upright axis is not fixed, so only its range, one full circle, can be
    // checked.
    EXPECT_GE(big->rotation.y, 0.0f);
    EXPECT_LT(big->rotation.y, float(2.0 * M_PI));
}

TEST_F(HarvestFixture, ChanceDropsComeAtTheirRates) {
    // A fixed seed makes the run repeatable, so the rates either hold or fail in the same way each
    // time.
    Rng rng(4242);
    const int trials = 6000;
    std::map<std::string, int> tree_hits, bush_hits;
    std::set<std::string> garden_seeds;
    int garden_seed_hits = 0;
    for (int i = 0; i < trials; i++) {
        // A new node each round. One hit of 15 leaves a tree standing, so this measures the leaf
        // chance of an ordinary hit, while 20 empties a bush of 15 at once.
        HarvestNode3D tree;
        tree.setup("TREE", {0, 0, 0}, 1.0f);
        for (const auto& [id, n] : tree.harvest_hit(15, rng)) tree_hits[id] += n;
        HarvestNode3D bush;
        bush.setup("BUSH", {0, 0, 0}, 1.0f);
        for (const auto& [id, n] : bush.harvest_hit(20, rng)) {
            bush_hits[id] += n;
            if (id.rfind("benih_", 0) == 0) {
                garden_seeds.insert(id);
                garden_seed_hits++;
                EXPECT_EQ(n, 1);
            }
        }
    }
    auto rate = [&](std::map<std::string, int>& m, const char* id) { return m[id] / double(trials); };
    // With 6000 trials the standard deviation is below 0.007, so 0.03 is a wide margin that still
    // tells 0.3 from 0.4.
    EXPECT_NEAR(rate(tree_hits, "daun"), 0.4, 0.03);
    EXPECT_NEAR(rate(bush_hits, "seed"), 0.45, 0.03);
    EXPECT_NEAR(rate(bush_hits, "semanggi"), 0.3, 0.03);
    EXPECT_NEAR(rate(bush_hits, "daun"), 0.3, 0.03);
    // The 0.2 is the chance of a garden seed of whatever kind, not of each of the ten kinds.
    EXPECT_NEAR(garden_seed_hits / double(trials), 0.2, 0.03);
    EXPECT_EQ(garden_seeds.size(), 10u) << "every garden seed can come up";
    EXPECT_EQ(bush_hits["berry"], 2 * trials);
    EXPECT_EQ(bush_hits["fiber"], trials);
}

TEST_F(HarvestFixture, TheEmptyingHitHasItsOwnLeafChance) {
    Rng rng(7);
    int leaves_on_last = 0;
    const int trials = 3000;
    for (int i = 0; i < trials; i++) {
        HarvestNode3D tree;
        tree.setup("TREE", {0, 0, 0}, 1.0f);
        // These two hits bring the tree from 45 to 15 and their drops are ignored, so the third is
        // the emptying one.
        tree.harvest_hit(15, rng);
        tree.harvest_hit(15, rng);
        const HarvestDrops last = tree.harvest_hit(15, rng);
        EXPECT_EQ(drop_count(last, "wood"), 3) << "overwritten, not added";
        leaves_on_last += drop_count(last, "daun");
    }
    EXPECT_NEAR(leaves_on_last / double(trials), 0.4, 0.04);
}

TEST_F(HarvestFixture, RegrowsWhole45SecondsAfterEmptying) {
    for (const char* kind : {"BUSH", "TREE", "PALM", "ROCK", "IRON_ROCK", "CRYSTAL_ROCK"}) {
        SCOPED_TRACE(kind);
        HarvestNode3D* n = make(kind);
        while (!n->is_depleted) n->harvest_hit(20);
        EXPECT_TRUE(n->collider->disabled) << "walk through the spot from the emptying hit on";
        // Stops a tenth of a second early, when the node must still be hidden and give nothing.
        frames(44.9);
        EXPECT_TRUE(n->is_depleted);
        EXPECT_FALSE(n->visual->visible);
        EXPECT_TRUE(n->harvest_hit(20).empty());
        EXPECT_NEAR(n->respawn_timer, 0.1, 0.02) << "a hit on a depleted node does not restart regrowth";
        // Carries the timer past zero, and the node comes back in full: hp, look, upright position
        // and collider.
        frames(0.2);
        EXPECT_FALSE(n->is_depleted);
        EXPECT_DOUBLE_EQ(n->hp, n->max_hp);
        EXPECT_TRUE(n->visual->visible);
        EXPECT_FLOAT_EQ(n->visual->rotation.z, 0.0f);
        EXPECT_FALSE(n->collider->disabled);
        EXPECT_FALSE(n->harvest_hit(1).empty()) << "hittable again";
    }
}

TEST_F(HarvestFixture, TreesAndPalmsFallOverOthersVanishAtOnce) {
    HarvestNode3D* tree = make("TREE");
    HarvestNode3D* rock = make("ROCK");
    // The power equals the full hp of each kind, so a single hit empties them.
    tree->harvest_hit(45);
    rock->harvest_hit(55);
    EXPECT_FALSE(rock->visual->visible);
    EXPECT_TRUE(tree->visual->visible);
    EXPECT_TRUE(tree->is_falling());
    // The way is free from the moment the tree starts to fall, not only when it has gone.
    EXPECT_TRUE(tree->collider->disabled);
    frames(0.3);
    EXPECT_GT(tree->visual->rotation.z, 0.5f);
    // Halfway through the fall the tilt is still short of 0.48 pi, about 86 degrees.
    EXPECT_LT(tree->visual->rotation.z, float(0.48 * M_PI));
    EXPECT_TRUE(tree->visual->visible);
    frames(0.3);
    EXPECT_FALSE(tree->is_falling());
    EXPECT_FALSE(tree->visual->visible);
    // The tilt is taken back once the tree is hidden, so that it stands upright when it regrows.
    EXPECT_FLOAT_EQ(tree->visual->rotation.z, 0.0f);
}

TEST_F(HarvestFixture, AHitShakesForAMomentAndADepletedNodeDoesNot) {
    HarvestNode3D* n = make("ROCK");
    n->harvest_hit(10);
    EXPECT_DOUBLE_EQ(n->shake_timer, 0.18);
    EXPECT_TRUE(n->hit_particles->emitting);
    // The shake is applied by the frame hook, so nothing has moved until a frame has run.
    frames(1.0 / 60.0);
    EXPECT_NE(n->visual->position.x, 0.0f);
    EXPECT_LE(std::fabs(n->visual->position.x), 0.12f);
    // Together with the frame before this is more than 0.18 s, and the rock must be back in its
    // place exactly.
    frames(0.2);
    EXPECT_EQ(n->visual->position.x, 0.0f);

    while (!n->is_depleted) n->harvest_hit(30);
    // Lets the shake of the emptying hit run out first, or the check below could not tell it from
    // a new one.
    frames(0.25);
    n->harvest_hit(30);
    EXPECT_LE(n->shake_timer, 0.0);
}

TEST_F(HarvestFixture, ChipsBurstInTheKindsColour) {
    HarvestNode3D* n = make("IRON_ROCK");
    ASSERT_TRUE(n->hit_particles);
    EXPECT_EQ(n->hit_particles->amount, 14);
    EXPECT_TRUE(n->hit_particles->one_shot);
    EXPECT_FLOAT_EQ(n->hit_particles->position.y, 1.1f);
    EXPECT_FLOAT_EQ(n->hit_particles->gravity.y, -16.0f);
    // The first colour of the ramp is the one chips start with; its red part is 0xf5, about 0.96.
    EXPECT_NEAR(n->hit_particles->color_ramp.front().r, 0xf5 / 255.0f, 1e-3f);
    EXPECT_FALSE(n->hit_particles->emitting) << "no chips before the first hit";
}

TEST_F(HarvestFixture, LooksHaveTheirParts) {
    struct Case {
        const char* kind;
        const char* part;
        int count;
    };
    const Case cases[] = {
        {"TREE", "Leaves", 3},
        {"TREE", "Trunk", 1},
        {"BUSH", "Berry", 4},
        {"BUSH", "Leaves", 3},
        {"ROCK", "Boulder", 2},
        {"IRON_ROCK", "Shard", 3},
        {"CRYSTAL_ROCK", "Shard", 3},
        {"ROCK", "Shard", 0},
        {"PALM", "Lean/Crown/Frond", 6},
        {"PALM", "Lean/Crown/Coconut", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.part);
        HarvestNode3D* n = make(c.kind);
        std::string dir = c.part, leaf = c.part;
        Node* parent = n->visual;
        // Splits a path at its last slash: Lean/Crown/Frond becomes the parent Lean/Crown and the
        // name Frond. A part without a slash is looked for directly under the visual.
        if (auto slash = dir.rfind('/'); slash != std::string::npos) {
            parent = n->visual->get_node(dir.substr(0, slash));
            leaf = dir.substr(slash + 1);
        }
        ASSERT_TRUE(parent);
        int found = 0;
        for (Node* ch : parent->children()) {
            auto* mi = dynamic_cast<MeshInstance3D*>(ch);
            // Only the start of the name has to match, so parts of one kind are counted together
            // even if their names have different endings.
            if (mi && ch->name().rfind(leaf, 0) == 0) {
                found++;
                EXPECT_TRUE(mi->mesh && mi->material);
            }
        }
        EXPECT_EQ(found, c.count);
    }
    // Crystal and ore shards glow; berries glow red.
    HarvestNode3D* crystal = make("CRYSTAL_ROCK");
    auto* shard = crystal->visual->get_node_as<MeshInstance3D>("Shard");
    ASSERT_TRUE(shard);
    EXPECT_GT(shard->material->emission_energy, 0.0f);
    EXPECT_GT(shard->material->emission.b, shard->material->emission.r);
}
