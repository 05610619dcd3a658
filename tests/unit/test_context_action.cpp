// The action key: its cooldown, which branch wins where two could act, and the branches it works in full.
#include "camp_fixture.h"
#include "engine/base/clock.h"
#include "engine/ui/controls.h"
#include <functional>

namespace {

// Toasts are compared as whole strings, so a change of wording in the game has to be repeated
// here.
const char* const SPRING_TOAST = "Mengisi +1 Air Tawar dari mata air.";
const char* const SEA_WATER_TOAST = "Mengambil +1 Air Laut. Masak di api unggun jadi air tawar / garam!";
const char* const SEA_BATH_TOAST = "Mandi di laut — higienitas 80 (air asin, tidak sesegar air tawar).";
const char* const RELIEF_TOAST = "Buang air di semak: +10 Higienitas. Kotoran jatuh di tanah — ambil [E] untuk kompos.";

}  // namespace

// Adds places to stand and ways to count on top of the camp fixture. The helpers are public
// because the priority table calls them through an ActionTest reference from inside lambdas, where
// protected members could not be reached.
class ActionTest : public CampTest {
public:
    Vector3 spring() const {
        const Vector3 s = IslandTerrain::SPRING_POS;
        return Vector3(s.x, float(game->_ground_height_at(s.x, s.z)), s.z);
    }
    // A dry spot on the east shore with the sea 2.6 m ahead.
    Vector3 shore() {
        const Vector3 wet = find_ground(-0.2, 0.1);
        const Vector3 dry(wet.x - 2.6f, 0.0f, wet.z);
        // Checks the spot itself, since stepping 2.6 m back from the water is no proof of dry land
        // on an uneven shore.
        EXPECT_FALSE(game->_is_water_at(dry.x, dry.z));
        return dry;
    }
    int ground_items() {
        int n = 0;
        // An item taken in this tick is still a child until it is freed, so those queued for
        // deletion are skipped.
        for (Node* c : game->children())
            n += variant_bool(c->get_prop("ground_item")) && !c->is_queued_for_deletion() ? 1 : 0;
        return n;
    }
    int hits_to_fell(HarvestNode3D* node) {
        int hits = 0;
        // The cap of 20 ends the loop when the node cannot be reached, so the test fails on the
        // number instead of hanging.
        while (!node->is_depleted && hits < 20) {
            press();
            hits++;
        }
        return hits;
    }
};

// ---- the cooldown ---------------------------------------------------------------------------------

TEST_F(ActionTest, ASecondPressWithinTheCooldownDoesNothing) {
    stand_at(spring().x + 1.0, spring().z);
    // Called directly, not through press(), because the cooldown itself is under test here;
    // press() serves the tests where every press in a row has to act.
    game->_perform_context_action();
    EXPECT_DOUBLE_EQ(game->action_cooldown, 0.35);
    EXPECT_DOUBLE_EQ(game->swing_timer, 0.24);
    EXPECT_EQ(count("air_tawar"), 1);
    // Reading the toasts also empties them, so the next check sees what came after this point.
    toasts();

    step(12);  // 0.2 s
    game->_perform_context_action();
    EXPECT_EQ(count("air_tawar"), 1);
    EXPECT_TRUE(toasts().empty());

    // 12 + 10 steps make 22/60 = 0.367 s, just past the 0.35 s cooldown, whereas 0.2 s was still
    // inside it.
    step(10);
    game->_perform_context_action();
    EXPECT_EQ(count("air_tawar"), 2);
}

TEST_F(ActionTest, APressForNothingStillUsesTheCooldownAndSwings) {
    stand_at(40.0, 0.0);
    game->higienitas = 100.0;  // no relief to be had
    game->_perform_context_action();
    EXPECT_DOUBLE_EQ(game->action_cooldown, 0.35);
    EXPECT_DOUBLE_EQ(game->swing_timer, 0.24);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ActionTest, AFishingBiteIgnoresTheCooldownAndDoesNotStartOne) {
    stand_at(spring().x + 1.0, spring().z);
    game->is_fishing = true;
    // A value other than 0.35 shows whether the press started a new cooldown: it has to stay at
    // exactly 0.3.
    game->action_cooldown = 0.3;
    game->_perform_context_action();
    EXPECT_DOUBLE_EQ(game->action_cooldown, 0.3);
    EXPECT_DOUBLE_EQ(game->swing_timer, 0.0);
    EXPECT_EQ(count("air_tawar"), 0) << "the bite took the press";
}

// ---- priority where two branches could act ----------------------------------------------------------

struct PriorityCase {
    const char* name;
    // Puts the player where both branches could act. The test and the game are passed in, not
    // captured, because SetUp() runs again before every row.
    std::function<void(ActionTest&, MainSurvival&)> stage;
    // True when the expected branch acted and the rival one left no trace, as both halves of most
    // conditions check.
    std::function<bool(ActionTest&, MainSurvival&)> first_press_did;
};

TEST_F(ActionTest, TheEarlierBranchWins) {
    using G = MainSurvival;
    using T = ActionTest;
    // Each row makes the losing branch possible as well. Where the chest beats the fire, for
    // example, korek is in the bag, and the next row shows that this is enough to light it. The
    // two hygiene rows sit on either side of the limit: 79 bathes up to 80, 80 takes water. In the
    // rain row hygiene goes from 50 to 100 and not to the 60 that relief would give.
    const PriorityCase cases[] = {
        {"a ground item beside the chest is picked up first",
         [](T& t, G& g) {
             t.stand_at(19.5, 24.0);
             g._spawn_ground_item("stone", 2, g.player->position + Vector3(1, 0, 0));
         },
         [](T& t, G& g) { return t.count("stone") == 2 && !g.get_node("UI/HUD/ChestPanel")->visible; }},
        {"the chest comes before the camp fire",
         [](T& t, G& g) {
             t.stand_at(20.5, 23.5);
             g._add_item("korek", 1);
         },
         [](T& t, G& g) { return g.get_node("UI/HUD/ChestPanel")->visible && !g._any_campfire_lit(); }},
        {"the camp fire comes before the shelter",
         [](T& t, G& g) {
             t.stand_at(21.0, 25.5);
             g._add_item("korek", 1);
         },
         [](T& t, G& g) { return g._any_campfire_lit(); }},
        {"the spring comes before a tree beside it",
         [](T& t, G& g) {
             const Vector3 s = t.spring();
             t.add_node("TREE", s.x + 2.0, s.z);
             t.stand_at(s.x + 1.0, s.z);
         },
         [](T& t, G& g) { return t.count("air_tawar") == 1 && t.count("wood") == 0; }},
        {"on the shore without a rod sea water comes before a palm",
         [](T& t, G& g) {
             const Vector3 s = t.shore();
             t.add_node("PALM", s.x, s.z + 1.5);
             t.stand_at(s.x, s.z, 1, 0);
         },
         [](T& t, G& g) { return t.count("air_laut") == 1 && t.count("kelapa") == 0; }},
        {"with a rod the palm is harvested instead",
         [](T& t, G& g) {
             const Vector3 s = t.shore();
             t.add_node("PALM", s.x, s.z + 1.5);
             t.stand_at(s.x, s.z, 1, 0);
             g._add_item("fishing_rod", 1);
         },
         [](T& t, G& g) { return t.count("air_laut") == 0 && t.count("kelapa") == 1; }},
        {"in the sea at hygiene 79 a bath comes first",
         [](T& t, G& g) {
             const Vector3 w = t.find_ground(-0.5, 0.0);
             t.stand_at(w.x, w.z, 1, 0);
             g.higienitas = 79.0;
         },
         [](T& t, G& g) { return g.higienitas == 80.0 && t.count("air_laut") == 0; }},
        {"in the sea at hygiene 80 it is sea water",
         [](T& t, G& g) {
             const Vector3 w = t.find_ground(-0.5, 0.0);
             t.stand_at(w.x, w.z, 1, 0);
             g.higienitas = 80.0;
         },
         [](T& t, G& g) { return g.higienitas == 80.0 && t.count("air_laut") == 1; }},
        {"a tree comes before cutting grass",
         [](T& t, G& g) {
             t.add_node("TREE", 41.0, 0.0);
             t.stand_at(40.0, 0.0);
             g.equipped["tool"] = "arit";
         },
         [](T& t, G& g) { return t.count("wood") == 1 && t.count("rumput") == 0; }},
        {"rain is caught before relief",
         [](T& t, G& g) {
             t.stand_at(40.0, 0.0);
             g.is_raining = true;
             g.higienitas = 50.0;
         },
         [](T& t, G& g) { return t.count("air_tawar") == 1 && g.higienitas == 100.0 && t.ground_items() == 0; }},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the world anew for every row, so nodes, items and open panels of one row cannot
        // answer the press of the next. The bag is emptied after it so that counts start from
        // zero.
        SetUp();
        game->inventory.clear();
        c.stage(*this, *game);
        press();
        EXPECT_TRUE(c.first_press_did(*this, *game));
    }
}

TEST_F(ActionTest, TheChestOpensOnTheNextPressOnceTheGroundItemIsTaken) {
    stand_at(19.5, 24.0);
    game->_spawn_ground_item("stone", 1, game->player->position + Vector3(0.5f, 0.0f, 0.0f));
    Node* chest_panel = game->get_node("UI/HUD/ChestPanel");
    // The item lies half a metre away and takes this press; with it gone, the second press reaches
    // the chest and the third closes it again.
    press();
    EXPECT_FALSE(chest_panel->visible);
    EXPECT_EQ(ground_items(), 0);
    EXPECT_TRUE(toasted("Mengambil +1 Batu Kali dari tanah."));
    press();
    EXPECT_TRUE(chest_panel->visible);
    press();
    EXPECT_FALSE(chest_panel->visible) << "a press toggles the chest panel";
}

TEST_F(ActionTest, ABowWithoutArrowsFallsThroughInTheSamePress) {
    stand_at(40.0, 0.0);
    game->equipped["weapon"] = "bamboo_bow";
    game->is_raining = true;
    press();
    // The order matters: the bow complains first and the rain branch still gets the same press.
    // The extra parentheses keep the comma between the two strings from splitting the macro's
    // arguments.
    EXPECT_EQ(toasts(),
              (std::vector<std::string>{"Kehabisan Anak Panah Batu! Rakit di menu Craft (C).",
                                        "Menampung air hujan! +1 Air Tawar."}));
}

// ---- ground items ---------------------------------------------------------------------------------

TEST_F(ActionTest, AGroundItemStaysWhenTheBagRefusesIt) {
    stand_at(40.0, 0.0);
    game->inventory.clear();
    // Ten different kinds fill the bag, so an eleventh kind has no slot to go to.
    const char* ten[] = {"wood", "stone", "fiber", "pelt", "fang", "iron_ore", "crystal", "seed", "arrow", "korek"};
    for (const char* id : ten) game->_add_item(id, 1);
    Node3D* item = game->_spawn_ground_item("daun", 1, game->player->position + Vector3(1.0f, 0.0f, 0.0f));
    press();
    EXPECT_EQ(item->parent(), game.get());
    EXPECT_EQ(count("daun"), 0);
    EXPECT_FALSE(toasted("Mengambil +1 Daun Lebar dari tanah."));
}

TEST_F(ActionTest, TheNearestGroundItemIsStrictlyWithinReach) {
    stand_at(40.0, 0.0);
    const Vector3 p = game->player->position;
    Node3D* edge = game->_spawn_ground_item("stone", 1, p + Vector3(2.5f, 0.0f, 0.0f));
    // The distance is exactly 2.5, so a reach of 2.5 misses it and 2.51 finds it. The second item,
    // at 1 m, then wins over it although it was laid later.
    EXPECT_EQ(game->_get_nearest_ground_item(2.5), nullptr);
    EXPECT_EQ(game->_get_nearest_ground_item(2.51), edge);
    Node3D* close = game->_spawn_ground_item("wood", 1, p + Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(game->_get_nearest_ground_item(2.51), close);

    // Each shows its model or the fallback sphere; a fresh world clears them all and lays only
    // its four recipe papers.
    EXPECT_EQ(edge->get_prop("qty"), Variant(1));
    game->start_fresh_world();
    EXPECT_EQ(ground_items(), 4);
}

// ---- harvesting -----------------------------------------------------------------------------------

TEST_F(ActionTest, ATreeTakesThreeBareHandedHitsAndTwoWithAStoneAxe) {
    HarvestNode3D* first = add_node("TREE", 41.5, 0.0);
    stand_at(40.0, 0.0);
    // A tree has 45, so three hits mean that a bare hand takes at least 15 but less than 22.5 each
    // time.
    EXPECT_EQ(hits_to_fell(first), 3);
    EXPECT_GE(count("wood"), 3);
    EXPECT_DOUBLE_EQ(game->hitstop_timer, 0.03);

    // Ten metres along z from the first tree, so these presses land on a fresh one.
    HarvestNode3D* second = add_node("TREE", 41.5, 10.0);
    stand_at(40.0, 10.0);
    game->equipped["tool"] = "stone_axe";
    EXPECT_EQ(hits_to_fell(second), 2);
}

TEST_F(ActionTest, ToolPowersByKind) {
    struct Case {
        const char* kind;
        const char* tool;
        double hp_after_one_hit;
    };
    // A fitting tool takes 38 from a rock against 15 by hand, while an axe on iron rock and a pick
    // on a tree both take 18. A palm loses 20 with the axe or without.
    const Case cases[] = {
        {"ROCK", "", 55.0 - 15.0},
        {"ROCK", "stone_pick", 55.0 - 38.0},
        {"IRON_ROCK", "stone_axe", 75.0 - 18.0},
        {"TREE", "stone_pick", 45.0 - 18.0},
        {"PALM", "stone_axe", 30.0 - 20.0},
        {"PALM", "", 30.0 - 20.0},
    };
    double z = -10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " with " + c.tool);
        // Spaces the nodes 8 m apart, from z = -2 to z = 38, so a press cannot hit the node of an
        // earlier row.
        z += 8.0;
        HarvestNode3D* node = add_node(c.kind, 41.5, z);
        stand_at(40.0, z);
        game->equipped["tool"] = c.tool;
        press();
        EXPECT_DOUBLE_EQ(node->hp, c.hp_after_one_hit);
    }
}

TEST_F(ActionTest, EachDropShowsAFloatingTextAndAFullBagLosesIt) {
    add_node("BUSH", 41.0, 0.0);
    stand_at(40.0, 0.0);
    game->inventory.clear();
    const char* ten[] = {"wood", "stone", "pelt", "fang", "iron_ore", "crystal", "arrow", "korek", "tali", "kain"};
    for (const char* id : ten) game->_add_item(id, 1);
    popups();
    press();
    // The bag already holds ten kinds, so the berries are lost, yet their floating text still
    // appears.
    EXPECT_EQ(count("berry"), 0);
    const std::vector<std::string> shown = popups();
    // An ASSERT, because the next check reads the first entry and must not run on an empty list.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "+2 Buah Beri Hutan");
}

// ---- grass and worms ------------------------------------------------------------------------------

TEST_F(ActionTest, ASickleCutsGrassAndASpadeDigsForWorms) {
    stand_at(40.0, 0.0);
    game->equipped["tool"] = "arit";
    for (int i = 0; i < 40; i++) press();
    // Grass is certain on every cut, but the worm is a matter of chance, so that count is bounded
    // between 1 and 39.
    EXPECT_EQ(count("rumput"), 40);
    EXPECT_GT(count("cacing"), 0);
    EXPECT_LT(count("cacing"), 40);

    game->inventory.clear();
    game->equipped["tool"] = "sekop";
    toasts();
    int found = 0, hard = 0;
    for (int i = 0; i < 40; i++) {
        press();
        // Toasts are read after each press, and a comparison adds 1 when it holds, so found and
        // hard sort the presses by their text.
        for (const std::string& t : toasts()) {
            found += t == "Gali tanah: menemukan +1 Cacing!";
            hard += t == "Tanah keras — tidak ada cacing di sini.";
        }
    }
    // Every dig must end in one of the two texts, and the bag must agree with the number of finds.
    // The limits below allow 11 to 36 finds, wide enough for a random result.
    EXPECT_EQ(found + hard, 40);
    EXPECT_EQ(count("cacing"), found);
    EXPECT_GT(found, 10);
    EXPECT_GT(hard, 3);
    EXPECT_EQ(count("rumput"), 0);
    EXPECT_DOUBLE_EQ(game->hitstop_timer, 0.03);
}

// ---- water --------------------------------------------------------------------------------------

TEST_F(ActionTest, TheSpringBathesAndFills) {
    stand_at(spring().x + 1.0, spring().z);
    game->higienitas = 40.0;
    press();
    // One press both bathes, from 40 to 100, and fills. At 100 there is nothing to wash, so the
    // second press gives the plain text.
    EXPECT_EQ(game->higienitas, 100.0);
    EXPECT_EQ(count("air_tawar"), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Mandi di mata air — segar! Higienitas 100. +1 Air Tawar."});
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{SPRING_TOAST});
}

TEST_F(ActionTest, SeaWaterAndBathsInTheSea) {
    const Vector3 w = find_ground(-0.5, 0.0);
    stand_at(w.x, w.z, 1, 0);
    game->higienitas = 79.0;
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{SEA_BATH_TOAST});
    // Unlike the spring, a sea bath uses up its press without giving water. Hygiene is now 80,
    // which no longer calls for a bath, so this press fills instead.
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{SEA_WATER_TOAST});
    EXPECT_EQ(count("air_laut"), 1);
}

// ---- relief in the bushes ---------------------------------------------------------------------------

TEST_F(ActionTest, ReliefNeedsTenMetresFromCampAndWaitsThirtySeconds) {
    game->higienitas = 50.0;
    // The camp is measured from (22, 24): 9.9 m east is refused without a word, 10.1 m is
    // accepted.
    stand_at(22.0 + 9.9, 24.0, 1, 0);
    press();
    EXPECT_EQ(ground_items(), 0);
    EXPECT_TRUE(toasts().empty());

    stand_at(22.0 + 10.1, 24.0, 1, 0);
    press();
    EXPECT_EQ(game->higienitas, 60.0);
    EXPECT_EQ(ground_items(), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{RELIEF_TOAST});

    // Beside the dropping the next press would pick it up and not reach the relief branch at all.
    stand_at(22.0 + 14.0, 24.0, 1, 0);  // away from the dropping
    wait(29.0);
    // Set again after each wait, so the exact comparison does not depend on what the passing time
    // did to hygiene.
    game->higienitas = 50.0;
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Baru saja buang air — tunggu sebentar."});
    EXPECT_EQ(game->higienitas, 50.0);
    // 29 + 1.1 s is just past the thirty seconds.
    wait(1.1);
    game->higienitas = 50.0;
    press();
    EXPECT_EQ(game->higienitas, 60.0);
    EXPECT_EQ(ground_items(), 2);
}

TEST_F(ActionTest, TheDroppingCanBePickedUp) {
    game->higienitas = 50.0;
    stand_at(40.0, 0.0);
    press();
    // The first press leaves the dropping within reach; the second takes it up, before the waiting
    // time could refuse anything.
    press();
    EXPECT_EQ(count("kotoran"), 1);
    EXPECT_EQ(ground_items(), 0);
}

// ---- the merchant, the cave, the vessel -------------------------------------------------------------

TEST_F(ActionTest, TheMerchantTradesFromSixUntilTwenty) {
    Node* panel = game->get_node("UI/HUD/MerchantPanel");
    struct Case {
        double t;
        bool opens;
    };
    // The opening hour is included and the closing hour is not: 6.0 and 19.99 trade, 5.99 and 20.0
    // do not.
    for (const Case& c : {Case{6.0, true}, Case{19.99, true}, Case{20.0, false}, Case{5.99, false}}) {
        SCOPED_TRACE(c.t);
        // Closed before every row, so a panel left open by the last one cannot pass for an answer.
        panel->visible = false;
        game->player->position = IslandTerrain::MERCHANT_DOCK_POS + Vector3(2.0f, 0.0f, 0.0f);
        game->time_of_day = c.t;
        press();
        EXPECT_EQ(panel->visible, c.opens);
    }
}

TEST_F(ActionTest, TheCaveDoorsMoveThePlayerAtTheFadesMidPoint) {
    const Vector3 e = IslandTerrain::CAVE_ENTRANCE_POS;
    stand_at(e.x + 1.0, e.z);
    press();
    // The island side lies above z = -30 and the cave beyond it, so this tells whether the player
    // has moved yet.
    EXPECT_GT(game->player->position.z, -30.0f) << "nothing moves before the screen is black";
    wait(0.3);
    // The player arrives 9 m along z from the middle of the cave, 3.5 m short of the exit at 12.5,
    // and so has to walk to leave again.
    EXPECT_NEAR(game->player->position.z, IslandTerrain::CAVE_INTERIOR_CENTER.z + 9.0f, 0.5f);
    EXPECT_TRUE(toasted("Memasuki Gua Bawah Tanah! Waspada skeleton & slime!"));

    const Vector3 exit = IslandTerrain::CAVE_INTERIOR_CENTER + Vector3(0.0f, 0.5f, 12.5f);
    game->player->position = exit + Vector3(0.0f, 0.0f, 1.0f);
    press();
    wait(0.3);
    EXPECT_NEAR(game->player->position.x, e.x, 0.5f);
    // Coming out sets the player 3.2 m in front of the entrance, not on the point where he went
    // in.
    EXPECT_NEAR(game->player->position.z, e.z + 3.2f, 0.5f);
    EXPECT_TRUE(toasted("Keluar kembali ke Pulau Utama."));
}

TEST_F(ActionTest, ADeathDuringTheCaveFadeCancelsThePassage) {
    const Vector3 e = IslandTerrain::CAVE_ENTRANCE_POS;
    stand_at(e.x + 1.0, e.z);
    press();
    // The death falls between the press and the move, so the state has to be looked at again when
    // the fade reaches its middle.
    game->state = MainSurvival::DEAD;
    wait(0.3);
    EXPECT_GT(game->player->position.z, -30.0f);
    EXPECT_FALSE(toasted("Memasuki Gua Bawah Tanah! Waspada skeleton & slime!"));
}

TEST_F(ActionTest, APressWhileSailingAlwaysLeavesTheVessel) {
    // The raft is far from the player, who stands at the spring: leaving must not depend on
    // distance, and a press that went on to other branches would show up as fresh water.
    Node3D* raft = building("raft", 70.0, 0.0);
    game->active_raft = raft;
    game->active_vessel_is_sailboat = true;
    stand_at(spring().x + 1.0, spring().z);  // wherever the player is
    press();
    EXPECT_EQ(game->active_raft, nullptr);
    // The flag has to go together with the pointer, or the next plain raft would be taken for a
    // sailboat.
    EXPECT_FALSE(game->active_vessel_is_sailboat);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Turun dari kapal."});
    EXPECT_EQ(count("air_tawar"), 0);
}
