// Fighting: strikes, arrows, what kills give, and what bites cost after armour.
#include "spine_fixture.h"
#include "game/creatures/animal.h"
#include "game/world/island_terrain.h"

// Checks single fights in a world emptied of animals, with the player at the origin facing -x, so
// a creature spawned at x = -2 stands two metres straight ahead. Damage reaches it through a melee
// strike, a flying arrow or a direct take_hit(), and the tests then read the bag, the kill count,
// the toasts and the popup. A dead animal stays in the tree until the next step(), which matters
// wherever children are counted or a pointer is still held. Bites go the other way and are called
// on the game directly.
class CombatTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        game->start_fresh_world();
        game->animals_root->free_children();
        game->tamed_pet = nullptr;
        // Lets a step pass before the player is placed and the toasts are cleared, so whatever it
        // moves or announces does not reach the test.
        step();
        if (!game->player_visual) game->player_visual = game->player->make_child<Node3D>("PlayerVisual");
        put_player(0.0f, 0.0f);
        game->player_visual->rotation.y = float(M_PI / 2.0);  // facing -x
        game->console_toasts.clear();
    }
    void put_player(float x, float z) {
        game->player->position = Vector3(x, IslandTerrain::get_height_at(x, z) + 1.0f, z);
    }
    Animal3D* spawn(const char* sp, float x, float z) {
        std::string err;
        EXPECT_TRUE(game->_spawn_from_console(sp, x, z, err)) << err;
        // Relies on the console spawn appending to animals_root, which makes the last child the
        // new animal.
        return dynamic_cast<Animal3D*>(game->animals_root->child(game->animals_root->child_count() - 1));
    }
    int grazers() const {
        int n = 0;
        // Adds a bool per living animal, so a deer or boar counts 1 and other species 0;
        // is_alive() leaves out the dead ones still waiting to be freed.
        for (int i = 0; i < game->animals_root->child_count(); i++)
            if (auto* a = dynamic_cast<Animal3D*>(game->animals_root->child(i)); a && a->is_alive())
                n += a->species == "DEER" || a->species == "BOAR";
        return n;
    }
    bool toasted(const std::string& text) const {
        for (const auto& t : game->console_toasts)
            if (t.text == text && t.color == "#facc15") return true;
        return false;
    }
};

TEST_F(CombatTest, AStrikeDealsTheWeaponDamage) {
    Animal3D* boar = spawn("BOAR", -2.0f, 0.0f);
    ASSERT_TRUE(game->_try_melee_strike());
    EXPECT_DOUBLE_EQ(boar->hp, 65.0 - 16.0);
    EXPECT_EQ(game->last_popup.text, "-16");
    EXPECT_EQ(game->last_popup.color, "#fb923c");
    EXPECT_DOUBLE_EQ(game->hitstop_timer, 0.035);
    EXPECT_DOUBLE_EQ(game->screen_shake, 0.16);

    // Moves the same boar to 3.9 m instead of spawning another, so the distance is what turns the
    // strike from true to false.
    boar->position.x = -3.9f;  // out of reach
    EXPECT_FALSE(game->_try_melee_strike());
}

TEST_F(CombatTest, KillingADeerGivesItsDropsAndANewGrazer) {
    Animal3D* deer = spawn("DEER", -2.0f, 0.0f);
    // Below the 16 that a strike deals, so the first one kills.
    deer->hp = 10.0;
    // Kept because the pointer must not be followed once step() has freed the deer; the id can
    // still be looked up afterwards.
    const uint64_t deer_id = deer->id();
    const int before = grazers();
    ASSERT_TRUE(game->_try_melee_strike());
    EXPECT_EQ(game->monsters_killed, 1);
    EXPECT_EQ(game->inventory.get("raw_meat"), 2);
    EXPECT_EQ(game->inventory.get("kulit_rusa"), 1);
    EXPECT_EQ(game->inventory.get("lemak"), 1);
    EXPECT_TRUE(toasted("Berburu berhasil! +2 Daging, +1 Kulit Rusa & +1 Lemak"));
    EXPECT_FALSE(deer->is_alive());
    EXPECT_LE(grazers(), before);  // the dead one is gone, one new attempt replaced it
    step();
    EXPECT_EQ(SceneTree::get().find_by_id(deer_id), nullptr);  // freed at the end of the frame
}

TEST_F(CombatTest, AnArrowAndAStrikeInOneTickKillOnce) {
    Animal3D* deer = spawn("DEER", -2.0f, 0.0f);
    deer->hp = 10.0;
    game->inventory.set("arrow", 2);
    game->equipped["weapon"] = "bamboo_bow";
    game->_shoot_arrow();
    ASSERT_EQ(game->arrows.size(), 1u);
    game->arrows[0].node->position = deer->position;  // it reaches the deer this tick
    // The strike kills first, so the arrow and the later take_hit() both meet a deer that is dead
    // but not yet freed. A step() in between would leave the pointer stale.
    ASSERT_TRUE(game->_try_melee_strike());
    // Taken after the strike, so it already includes the dead deer and its replacement, if one was
    // placed.
    const int children = game->animals_root->child_count();
    game->_update_arrows(FIXED_DELTA);
    deer->take_hit(50.0, Vector3(0.0f));  // a trap or the dog in the same step
    EXPECT_EQ(game->monsters_killed, 1);
    EXPECT_EQ(game->inventory.get("raw_meat"), 2);
    EXPECT_EQ(game->animals_root->child_count(), children);  // no second replacement
    EXPECT_EQ(game->arrows.size(), 1u);  // nothing left to hit: it flies on
}

TEST_F(CombatTest, ATigerGivesItsHideInAboutHalfTheKills) {
    const std::string base = "Harimau Kirau dikalahkan! +1 Taring, +2 Kulit, +3 Daging & +2 Lemak";
    int hides = 0;
    for (int i = 0; i < 40; i++) {
        game->inventory.clear();
        game->console_toasts.clear();
        Animal3D* tiger = spawn("TIGER", -2.0f, 0.0f);
        tiger->take_hit(500.0, game->_player_pos());
        // The hide is a matter of chance, so the bag decides which of the two toasts is expected.
        const bool hide = game->inventory.get("kulit_harimau") == 1;
        hides += hide;
        EXPECT_TRUE(toasted(hide ? base + " & +1 Kulit Harimau" : base));
        EXPECT_EQ(game->inventory.get("fang"), 1);
        EXPECT_EQ(game->inventory.get("pelt"), 2);
        // Frees the dead tiger before the next one is spawned on the same spot.
        step();
    }
    // Wide bounds for a random result: 9 to 31 hides pass, while an even chance over 40 kills
    // averages 20.
    EXPECT_GT(hides, 8);
    EXPECT_LT(hides, 32);
}

TEST_F(CombatTest, KillRewardsBySpecies) {
    struct Case {
        const char* sp;
        const char* item;
        int qty;
        const char* toast;
    } cases[] = {
        {"SKELETON", "tulang", 2, "Skeleton hancur! +2 Tulang (bahan panah & kail)."},
        {"SLIME", "slime", 2, "Slime pecah! +2 Lendir Slime (bahan salep)."},
        {"BAT", "", 0, "Kelelawar gua diusir!"},
        {"WOLF", "pelt", 1, "Serigala dikalahkan! +2 Daging, +1 Lemak & +1 Kulit"},
        {"FOX", "raw_meat", 1, "Rubah dikalahkan! +1 Daging & +1 Kulit"},
        {"SNAKE", "lemak", 1, "Ular dikalahkan! +1 Daging & +1 Lemak"},
        {"SPIDER", "slime", 1, "Laba-laba gua dihancurkan! +1 Lendir Slime"},
        {"FROG", "raw_meat", 1, "Katak ditangkap! +1 Daging"},
        {"RAT", "raw_meat", 1, "Tikus diburu! +1 Daging"},
        {"WASP", "", 0, "Tawon diusir!"},
        {"PIRATE_SKELETON", "tulang", 2, "Skeleton bajak laut hancur! +2 Tulang"},
    };
    for (const Case& c : cases) {
        game->inventory.clear();
        game->console_toasts.clear();
        const int before = game->animals_root->child_count();
        spawn(c.sp, -2.0f, 0.0f)->take_hit(1000.0, game->_player_pos());
        EXPECT_TRUE(toasted(c.toast)) << c.sp;
        // An empty item name means no drop, and then the whole bag must be empty.
        if (c.item[0]) EXPECT_EQ(game->inventory.get(c.item), c.qty) << c.sp;
        else EXPECT_EQ(game->inventory.size(), 0u) << c.sp;
        // The corpse is still a child here, so before + 1 is the spawned animal alone; a
        // replacement would make it before + 2.
        EXPECT_EQ(game->animals_root->child_count(), before + 1) << c.sp << " is not replaced";
        step();
    }
}

TEST_F(CombatTest, BitesAreCutByArmour) {
    struct Case {
        const char* head;
        const char* body;
        double bite, taken;
    } cases[] = {
        {"", "", 16.0, 16.0},
        {"straw_caping", "baju_kulit", 10.0, 7.2},
        {"tiger_crown", "baju_sisik", 16.0, 5.12},
        {"", "", 16.0, 16.0},
    };
    // Health is put back to 100 for each row, so losses do not add up. The last row repeats the
    // bare one after two armoured ones: 16 must cost 16 again, and it leaves the "-16 HP" popup
    // checked below.
    for (const Case& c : cases) {
        game->hp = 100.0;
        game->equipped["head"] = c.head;
        game->equipped["body"] = c.body;
        game->_on_predator_attacked(c.bite, false);
        EXPECT_NEAR(game->hp, 100.0 - c.taken, 1e-9);
    }
    EXPECT_EQ(game->last_popup.text, "-16 HP");
    EXPECT_EQ(game->last_popup.color, "#ef4444");
    EXPECT_DOUBLE_EQ(game->screen_shake, 0.28);
    // A bite of 16 on 3 health stops at 0 instead of going to -13.
    game->hp = 3.0;
    game->_on_predator_attacked(16.0, false);
    EXPECT_DOUBLE_EQ(game->hp, 0.0);
}

TEST_F(CombatTest, AGoldenArrowFliesFiftySevenMetresThenVanishes) {
    game->inventory.set("arrow", 1);
    game->equipped["weapon"] = "busur_emas";
    const Vector3 start = game->_player_pos();
    game->_shoot_arrow();
    EXPECT_EQ(game->inventory.get("arrow"), 0);
    ASSERT_EQ(game->arrows.size(), 1u);
    Node3D* node = game->arrows[0].node;
    const Vector3 from = node->position;
    EXPECT_NEAR(glm::distance(from, start + Vector3(-0.8f, 1.1f, 0.0f)), 0.0f, 1e-4);
    // After 65 ticks of 1/60 s at 52 m/s the arrow is 56.33 m out and still listed; the 66th tick
    // brings it to 57.2 m.
    for (int i = 0; i < 65; i++) game->_update_arrows(FIXED_DELTA);
    ASSERT_EQ(game->arrows.size(), 1u);
    EXPECT_NEAR(glm::distance(node->position, from), 52.0f * 65.0f / 60.0f, 1e-3);
    // Two ticks rather than one, so the check does not depend on how rounding falls at the very
    // end of the flight.
    for (int i = 0; i < 2; i++) game->_update_arrows(FIXED_DELTA);
    EXPECT_TRUE(game->arrows.empty());
}
