// Campfires: matches and friction, feeding wood, burning on the clock, the flame and light, the queries.
#include "camp_fixture.h"
#include "engine/scene/visual_nodes.h"

namespace {

// The toasts are compared whole, so these texts must match the game's character for character.
const char* const LIT_TOAST = "Api unggun menyala! Tambah kayu untuk memperpanjang (1 kayu = 1 jam).";
const char* const OUT_TOAST = "Api unggun PADAM! Nyalakan lagi pakai korek atau gesek kayu.";
const char* const NEED_TOAST = "Butuh Korek (x1) atau 2 Kayu untuk gesek api!";
const char* const RUBBING_TOAST = "Korek habis — menggesek kayu... api menyala 10 detik lagi. Jangan menjauh!";

}  // namespace

// Every test starts with an empty bag, the player 2 m from the camp's fire, and the flame
// refreshed to match its state, so the matches and wood counted are only those the test adds.
class CampfireTest : public CampTest {
protected:
    // The scene owns this node. Starting a fresh world replaces it, so the pointer must not be
    // used after that.
    Node3D* fire = nullptr;  // the camp's own, at (22, 24)

    void SetUp() override {
        // The base set-up has to run first, because the lines below need its game and camp.
        CampTest::SetUp();
        fire = game->_get_campfire_nodes().at(0);
        game->inventory.clear();
        stand_at(22.0, 26.0);  // 2 m south of the fire
        game->_update_campfire_visual(fire);
    }
    double fuel() { return game->_campfire_fuel(fire); }
    bool lit() { return game->_is_campfire_lit(fire); }
};

// The flame's scale is fuel / 4 held between 0.15 and 1, and the light's energy is 4.4 times that
// scale. Fuel 0.2 would give 0.05, so it is raised to 0.15 and the energy is 0.66; fuel 9 stops at
// 1 and 4.4.
TEST_F(CampfireTest, TheFlameAndLightFollowTheFuel) {
    struct Case {
        bool lit;
        double fuel;
        bool flame_shown;
        float scale, energy;
    };
    const Case cases[] = {
        {false, 0.0, false, 0.0f, 0.0f}, {true, 1.0, true, 0.25f, 1.1f},  {true, 4.0, true, 1.0f, 4.4f},
        {true, 9.0, true, 1.0f, 4.4f},   {true, 0.2, true, 0.15f, 0.66f}, {true, 2.0, true, 0.5f, 2.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel);
        game->_set_campfire_state(fire, c.lit, c.fuel);
        auto* flame = dynamic_cast<Node3D*>(fire->find_child("FlameMesh"));
        auto* fx = dynamic_cast<Particles3D*>(fire->find_child("FireFX"));
        auto* light = dynamic_cast<Light3D*>(fire->find_child("FireLight"));
        ASSERT_TRUE(flame && fx && light);
        EXPECT_EQ(flame->visible, c.flame_shown);
        // A hidden flame's scale is not checked, so the 0 in the unlit row is only a filler.
        if (c.lit) { EXPECT_NEAR(flame->scale.x, c.scale, 1e-5); }
        EXPECT_EQ(fx->emitting, c.lit);
        EXPECT_NEAR(light->energy, c.energy, 1e-5);
    }
    // Fuel never goes below zero.
    game->_set_campfire_state(fire, true, -3.0);
    EXPECT_DOUBLE_EQ(fuel(), 0.0);
}

// Fuel burns at 0.08 a second, so the 1.0 from a match lasts 1 / 0.08 = 12.5 s. The waits stop
// just before that, with 0.008 left at 12.4 s, and just after it, at 12.55 s.
TEST_F(CampfireTest, AMatchLightsForAnHourThatBurnsIn12AndAHalfSeconds) {
    game->_add_item("korek", 2);
    press();
    EXPECT_TRUE(lit());
    EXPECT_DOUBLE_EQ(fuel(), 1.0);
    EXPECT_EQ(count("korek"), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{LIT_TOAST});

    wait(12.4);
    EXPECT_TRUE(lit());
    EXPECT_NEAR(fuel(), 1.0 - 0.08 * 12.4, 1e-6);
    EXPECT_TRUE(toasts().empty());
    wait(0.15);
    EXPECT_FALSE(lit());
    EXPECT_DOUBLE_EQ(fuel(), 0.0);
    EXPECT_EQ(toasts(), std::vector<std::string>{OUT_TOAST});
    EXPECT_FALSE(fire->find_child("FlameMesh")->visible);
    wait(1.0);
    EXPECT_TRUE(toasts().empty()) << "one toast per fire that goes out";
}

// Starting at 3.96, one wood passes the 4.0 at which the flame stops growing, so a cap there would
// show. No time passes between presses, so the sums are exact; the toast rounds 4.96 to 5.0.
TEST_F(CampfireTest, WoodAddsAnHourWithNoUpperLimit) {
    game->_set_campfire_state(fire, true, 3.96);
    game->_add_item("wood", 2);
    press();
    EXPECT_NEAR(fuel(), 4.96, 1e-9);
    EXPECT_EQ(count("wood"), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Kayu ditambahkan! Api menyala 5.0 jam lagi."});
    press();
    EXPECT_NEAR(fuel(), 5.96, 1e-9);
    toasts();
    press();  // no wood left
    EXPECT_NEAR(fuel(), 5.96, 1e-9);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Api menyala (sisa 6.0 jam) — tambah kayu agar tetap menyala."});
}

TEST_F(CampfireTest, ALittleFuelGoesOutWithinASecond) {
    // At 0.08 a second, 0.05 lasts about 0.63 s.
    game->_set_campfire_state(fire, true, 0.05);
    wait(1.0);
    EXPECT_FALSE(lit());
    EXPECT_EQ(toasts(), std::vector<std::string>{OUT_TOAST});
}

TEST_F(CampfireTest, FrictionLightsAfterTenSecondsWithTwoWood) {
    game->_add_item("wood", 3);
    press();
    EXPECT_TRUE(game->friction_pending);
    EXPECT_FALSE(lit());
    EXPECT_EQ(count("wood"), 3) << "no wood is taken until the fire catches";
    EXPECT_EQ(toasts(), std::vector<std::string>{RUBBING_TOAST});

    // Three wood are in the bag, but a pending attempt blocks a second one, and the player gets
    // the same toast as with too little wood.
    press();  // a second attempt while one is pending
    EXPECT_EQ(toasts(), std::vector<std::string>{NEED_TOAST});

    wait(9.9);
    EXPECT_FALSE(lit());
    // The two waits add up to 10.1 s, just past the ten seconds of rubbing.
    wait(0.2);
    EXPECT_TRUE(lit());
    EXPECT_FALSE(game->friction_pending);
    EXPECT_EQ(count("wood"), 1);
    // The fire has burned for only the last 0.1 s or so, give or take one 1/60 s step.
    EXPECT_NEAR(fuel(), 1.0 - 0.08 * (0.1 + 1.0 / 60.0), 0.01);
    // The outer parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(toasts(), (std::vector<std::string>{LIT_TOAST, "Api menyala dari gesekan kayu! (2 kayu terpakai)"}));
}

// The distance is judged when the ten seconds are up: 7 m away fails and costs no wood, while 5 m
// away in the second attempt still succeeds.
TEST_F(CampfireTest, FrictionFailsWhenThePlayerWalksAway) {
    game->_add_item("wood", 2);
    press();
    stand_at(22.0, 31.0);  // 7 m from the fire
    wait(10.1);
    EXPECT_FALSE(lit());
    EXPECT_FALSE(game->friction_pending);
    EXPECT_EQ(count("wood"), 2);
    const std::vector<std::string> said = toasts();
    // Only the last toast is checked, as others may have come up during the wait.
    EXPECT_EQ(said.back(), "Gesekan gagal — kamu menjauh dari api unggun.");

    // A new attempt can start at once; a few steps back is still close enough.
    stand_at(22.0, 26.0);
    press();
    EXPECT_TRUE(game->friction_pending);
    stand_at(22.0, 29.0);
    wait(10.1);
    EXPECT_TRUE(lit());
}

TEST_F(CampfireTest, FrictionFailsWhenTheWoodIsSpentMeanwhile) {
    game->_add_item("wood", 2);
    press();
    // Two wood were enough to start, but the count is checked again at the end; the one left is
    // not taken.
    game->_remove_item("wood", 1);
    wait(10.1);
    EXPECT_FALSE(lit());
    EXPECT_EQ(toasts().back(), "Gesekan gagal — kayu kurang (butuh 2).");
    EXPECT_EQ(count("wood"), 1);
}

TEST_F(CampfireTest, AMatchDuringFrictionWinsAndTheRubbingEndsSilently) {
    game->_add_item("wood", 2);
    press();
    game->_add_item("korek", 1);
    press();
    EXPECT_TRUE(lit());
    EXPECT_EQ(count("korek"), 0);
    toasts();
    // The match's fuel lasts 12.5 s, so the fire is still burning after 10.1 s and no toast about
    // it going out can disturb the check for silence.
    wait(10.1);
    EXPECT_FALSE(game->friction_pending);
    EXPECT_EQ(count("wood"), 2);
    EXPECT_TRUE(toasts().empty());
}

// The rubbing begun by the press keeps counting after its fire is gone. When it ends it may clear
// the flag, but must not light the new camp's fire or show a toast.
TEST_F(CampfireTest, AFireRemovedDuringFrictionOnlyClearsThePendingFlag) {
    game->_add_item("wood", 2);
    press();
    game->start_fresh_world();  // the old camp fire is gone
    for (Chicken3D* c : game->_living_chickens(true)) c->remove_from_world();  // the dog would hunt them
    game->quest_step = 6;
    game->friction_pending = true;  // as if a new world had started its own rubbing
    toasts();
    wait(10.1);
    EXPECT_FALSE(game->friction_pending);
    EXPECT_EQ(toasts(), std::vector<std::string>{});
    EXPECT_FALSE(game->_any_campfire_lit());
}

TEST_F(CampfireTest, WithoutMatchOrWoodNothingHappens) {
    game->_add_item("wood", 1);
    press();
    EXPECT_FALSE(lit());
    EXPECT_FALSE(game->friction_pending);
    EXPECT_EQ(toasts(), std::vector<std::string>{NEED_TOAST});
}

TEST_F(CampfireTest, AtNightBesideALitFireTheBodyWarmsAndTheColdDoesNoHarm) {
    game->time_of_day = 22.0;
    game->was_night = true;
    game->suhu = 50.0;
    game->hp = 80.0;
    // Fuel 4.0 lasts 50 s, so the fire stays lit for the whole wait.
    game->_set_campfire_state(fire, true, 4.0);
    wait(1.0);
    // Beside the fire the body gains 2.5 in one second.
    EXPECT_NEAR(game->suhu, 52.5, 1e-6);
    EXPECT_GE(game->hp, 80.0) << "no cold damage beside the fire";

    // The same night away from the fire: the body cools and the cold bites.
    stand_at(22.0, 40.0);
    // Both values are read after the move, so the comparison covers only the second spent 16 m
    // from the fire.
    const double hp_before = game->hp, suhu_before = game->suhu;
    wait(1.0);
    EXPECT_LT(game->suhu, suhu_before);
    EXPECT_LT(game->hp, hp_before);
}

TEST_F(CampfireTest, TheQueriesSeeOnlyLitCampfires) {
    Node3D* signal = building("signal_fire", 22.0, 28.0);
    // The signal fire is lit and well inside the 50 m asked for below, so only its type keeps it
    // out of the campfire queries.
    signal->set_prop("lit", true);
    EXPECT_FALSE(game->_any_campfire_lit());
    EXPECT_TRUE(game->_get_campfire_positions().empty());
    EXPECT_FALSE(game->_is_near_lit_campfire(50.0));

    game->_set_campfire_state(fire, true, 1.0);
    EXPECT_TRUE(game->_any_campfire_lit());
    ASSERT_EQ(game->_get_campfire_positions().size(), 1u);
    EXPECT_EQ(game->_get_campfire_positions()[0], fire->position);

    // Warmth reaches exactly to its radius; the action's reach stops short of it.
    game->player->position = fire->position + Vector3(0.0f, 0.0f, 3.5f);
    EXPECT_TRUE(game->_is_near_lit_campfire(3.5));
    EXPECT_EQ(game->_get_nearest_campfire(3.5), nullptr);
    EXPECT_EQ(game->_get_nearest_campfire(3.51), fire);
    game->player->position = fire->position + Vector3(0.0f, 0.0f, 6.6f);
    EXPECT_FALSE(game->_is_near_lit_campfire(6.5));
}
