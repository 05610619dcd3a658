// The controller's references into the world: whichever way a node leaves, none of them outlives it.
#include "spine_fixture.h"
#include "engine/scene/node_ref.h"
#include "game/creatures/animal.h"
#include "game/creatures/dog.h"
#include "game/creatures/dragon.h"
#include "game/creatures/shark.h"
#include "game/world/island_terrain.h"
#include <functional>
#include <iterator>
#include <vector>

namespace {

// One reference the controller keeps: how to make sure it points at something, and how to read it.
struct Ref {
    const char* name;
    std::function<void(MainSurvival&)> make;
    std::function<Node*(MainSurvival&)> read;
};

const Ref REFS[] = {
    {"dragon", [](MainSurvival&) {}, [](MainSurvival& g) -> Node* { return g.dragon; }},
    {"dog", [](MainSurvival&) {}, [](MainSurvival& g) -> Node* { return g.dog; }},
    {"tamed_pet",
     [](MainSurvival& g) {
         Animal3D* deer = g.animals_root->make_child<Animal3D>();
         deer->setup("DEER", g._player_pos() + Vector3(1.5f, 0.2f, 1.5f), g.terrain);
         deer->tame_companion();
         g.tamed_pet = deer;
     },
     [](MainSurvival& g) -> Node* { return g.tamed_pet; }},
    {"rescue_ship", [](MainSurvival& g) { g._spawn_rescue_ship(); },
     [](MainSurvival& g) -> Node* { return g.rescue_ship; }},
    {"active_raft",
     [](MainSurvival& g) {
         g.active_raft = g._spawn_building_node("raft", Vector3(60.0f, 0.08f, 40.0f), 0.0);
         g.player->position = Vector3(60.0f, 0.33f, 40.0f);
     },
     [](MainSurvival& g) -> Node* { return g.active_raft; }},
    {"shipwreck_node", [](MainSurvival&) {}, [](MainSurvival& g) -> Node* { return g.shipwreck_node; }},
    {"lighthouse_site", [](MainSurvival&) {}, [](MainSurvival& g) -> Node* { return g.lighthouse_site; }},
    {"a shark", [](MainSurvival&) {},
     [](MainSurvival& g) -> Node* { return g.sharks.empty() ? nullptr : g.sharks[0].get(); }},
    {"an arrow in flight",
     [](MainSurvival& g) {
         g._add_item("arrow", 3, true);
         g._shoot_arrow();
     },
     [](MainSurvival& g) -> Node* { return g.arrows.empty() ? nullptr : g.arrows[0].node.get(); }},
    {"the merchant boat", [](MainSurvival&) {}, [](MainSurvival& g) -> Node* { return g.terrain->merchant_boat; }},
};

// The ways a node leaves the world. `renews` ones rebuild it: the reference may then read a new node.
struct Removal {
    const char* name;
    bool renews;
    std::function<void(MainSurvival&, Node*)> remove;
};

const Removal REMOVALS[] = {
    {"its parent removes it", false, [](MainSurvival&, Node* n) { n->parent()->remove_child(n); }},
    {"queued and freed at the frame's end", false,
     [](MainSurvival&, Node* n) {
         n->queue_free();
         SceneTree::get().flush_queued();
     }},
    {"its container frees every child", false,
     [](MainSurvival& g, Node* n) {
         // the containers of the world; what hangs straight off the controller goes alone
         if (n->parent() == &g) n->parent()->remove_child(n);
         else n->parent()->free_children();
     }},
    {"a new world", true, [](MainSurvival& g, Node*) { g.start_fresh_world(); }},
    {"a load", true,
     [](MainSurvival& g, Node*) {
         ASSERT_TRUE(g.save_world(false));
         ASSERT_TRUE(g.load_world());
     }},
};

}  // namespace

class WorldRefsTest : public SpineTest {};

// One world per way of leaving: every reference is made, every node leaves that way (those already gone
// with an earlier one's container went the same way), and each reference then reads null or a new node.
TEST_F(WorldRefsTest, NoReferenceOutlivesItsNode) {
    for (const Removal& removal : REMOVALS) {
        SCOPED_TRACE(removal.name);
        game->start_fresh_world();
        std::vector<uint64_t> ids;
        for (const Ref& ref : REFS) {
            ref.make(*game);
            Node* node = ref.read(*game);
            ASSERT_NE(node, nullptr) << ref.name;
            ids.push_back(node->id());
        }
        if (removal.renews) {
            removal.remove(*game, nullptr);
        } else {
            for (const Ref& ref : REFS)
                if (Node* node = ref.read(*game)) removal.remove(*game, node);
        }
        for (size_t i = 0; i < std::size(REFS); i++) {
            Node* now = REFS[i].read(*game);
            if (removal.renews) EXPECT_TRUE(now == nullptr || now->id() != ids[i]) << REFS[i].name;
            else EXPECT_EQ(now, nullptr) << REFS[i].name;
        }

        // the world goes on without them: steps, saves and reads back
        step(30);
        EXPECT_EQ(game->state, MainSurvival::PLAYING);
        EXPECT_FALSE(game->_save_text().empty());
        EXPECT_FALSE(game->console_dump().empty());
    }
}

// What the freed dragon used to do after a clean-up: raise its alarm when the gold chest opens.
TEST_F(WorldRefsTest, TheGoldChestAlarmsNoDragonOnceTheDragonIsGone) {
    game->start_fresh_world();
    game->animals_root->free_children();
    EXPECT_EQ(game->dragon.get(), nullptr);
    game->player->position = Vector3(4.0f, 0.6f, -164.6f);
    step();
    game->console_toasts.clear();
    game->action_cooldown = 0.0;
    game->_perform_context_action();
    ASSERT_TRUE(game->gold_claimed);
    for (const auto& t : game->console_toasts) EXPECT_EQ(t.text.find("NAGA"), std::string::npos) << t.text;
}
